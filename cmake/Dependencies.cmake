# Every dependency is a Debian package; nothing is vendored or downloaded at build time.
# The list of packages lives in the ./mub script, which installs what is missing.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Ogg Vorbis: clips are decoded with vorbisfile, the music is encoded with vorbisenc.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmpxx gmp)
# cpp-httplib's pkg-config target carries the defines the installed library was built with;
# without them the class layouts of header and library silently differ.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Boost 1.74 REQUIRED)
# Draws the game's pictures from their SVG sources at build time (librsvg2-bin); see Art.cmake.
find_program(MUB_RSVG_CONVERT rsvg-convert)
if(MUB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MUB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
