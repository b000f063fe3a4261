/*
 * Issues pile up in call order through add, which takes its strings by value and moves them in;
 * the report's text joins the issues' own lines, each newline-terminated.
 */
#include "data/catalogue/CatalogueReport.hpp"

namespace Mub {

std::string CatalogueIssue::text() const {
    if (path.empty()) return file + ": " + message;
    return file + ": " + path + ": " + message;
}

void CatalogueReport::add(std::string file, std::string path, std::string message) {
    issues_.push_back({std::move(file), std::move(path), std::move(message)});
}

std::string CatalogueReport::text() const {
    std::string out;
    for (const CatalogueIssue& issue : issues_) {
        out += issue.text();
        out += '\n';
    }
    return out;
}

}  // namespace Mub
