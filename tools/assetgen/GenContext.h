// Output side of the asset tool: where groups write their files, their options and a worker pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// What a group gets to work with: where to write, options given on the command line, and a worker pool.
class GenContext {
public:
    GenContext(std::filesystem::path outRoot, std::map<std::string, std::string> options, unsigned jobs);

    const std::filesystem::path& outRoot() const { return outRoot_; }

    // Writes `bytes` to `relativePath` below the output root, creating folders. The file is replaced
    // atomically (temporary file, then rename) and left untouched when its bytes are already the same.
    // Throws std::runtime_error on failure. Safe to call from several threads.
    void writeFile(const std::string& relativePath, const void* bytes, size_t size) const;
    void writeFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
        writeFile(relativePath, bytes.data(), bytes.size());
    }
    void writeFile(const std::string& relativePath, std::string_view text) const {
        writeFile(relativePath, text.data(), text.size());
    }

    // Value of a group option such as "listen" (given as --listen VALUE), or empty when absent.
    std::string option(const std::string& name) const;

    // Runs fn(0) .. fn(count - 1) on up to jobs() threads and returns when all are done; rethrows the
    // first exception. Tasks must not depend on each other's order: output stays the same for any job count.
    void parallelFor(size_t count, const std::function<void(size_t)>& fn) const;
    unsigned jobs() const { return jobs_; }

    // Every relative path written so far (sorted), and their total size in bytes.
    std::vector<std::string> writtenFiles() const;
    uint64_t writtenBytes() const;

private:
    std::filesystem::path outRoot_;
    std::map<std::string, std::string> options_;
    unsigned jobs_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, uint64_t> written_;
};

}  // namespace assetgen
