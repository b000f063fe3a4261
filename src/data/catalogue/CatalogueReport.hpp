#pragma once

// Everything found wrong with a catalogue: one line per broken reference, wrong type, unknown
// field or broken rule, each with the file and the JSON path where it sits, e.g.
//   content/catalogue/creatures.json: /creatures/12/creatureChilds/0: unknown creature "Mub99"
// The game refuses to start on a catalogue whose report is not empty and shows this text.

#include <string>
#include <vector>

namespace Mub {

struct CatalogueIssue {
    std::string file;
    // JSON pointer inside the file ("/creatures/12/creatureChilds/0"); "" for the whole file.
    std::string path;
    std::string message;

    // Returns "file: path: message" (without the path part when it is empty).
    std::string text() const;
};

class CatalogueReport {
  public:
    // Records one issue.
    void add(std::string file, std::string path, std::string message);
    // Tells whether nothing was found wrong.
    bool empty() const { return issues_.empty(); }
    std::size_t size() const { return issues_.size(); }
    const std::vector<CatalogueIssue>& issues() const { return issues_; }
    // Returns every issue, one a line, in the order found; "" when there is none.
    std::string text() const;

  private:
    std::vector<CatalogueIssue> issues_;
};

}  // namespace Mub
