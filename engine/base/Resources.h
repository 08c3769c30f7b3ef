// Where the game's asset files live; turns relative asset paths into file paths and reads them.
#pragma once

#include <optional>
#include <string>

namespace eng {

class Resources {
public:
    static Resources& instance();

    // Folder the relative asset paths start from ("" = the working directory).
    void setRoot(const std::string& dir);
    const std::string& root() const { return _root; }

    // Absolute paths come back unchanged; relative ones are joined to the root.
    std::string fullPath(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // Whole file as bytes; nullopt when it is missing or unreadable.
    std::optional<std::string> read(const std::string& relative) const;

private:
    Resources() = default;
    std::string _root;
};

}  // namespace eng
