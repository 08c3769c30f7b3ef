// Atomic file output and a small worker pool for asset groups.
#include "tools/assetgen/GenContext.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace assetgen {

namespace fs = std::filesystem;

// Writes generated assets below one output root, remembers each path with its size, and spreads
// numbered tasks over threads. Tasks run by parallelFor may call writeFile at the same time: the
// map written_ is touched under mutex_, while the disk work runs outside the lock. writtenFiles
// and writtenBytes read the same map. A job count of 0 becomes 1, which runs the tasks in order on
// the calling thread.
GenContext::GenContext(fs::path outRoot, std::map<std::string, std::string> options, unsigned jobs)
    : outRoot_(std::move(outRoot)), options_(std::move(options)), jobs_(jobs == 0 ? 1 : jobs) {}

namespace {

bool sameContent(const fs::path& path, const void* bytes, size_t size) {
    std::error_code ec;
    // A missing file or a different size settles the answer without reading any bytes.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != size) return false;
    std::ifstream in(path, std::ios::binary);
    std::string existing(size, '\0');
    in.read(existing.data(), static_cast<std::streamsize>(size));
    return in && existing.compare(0, size, static_cast<const char*>(bytes), size) == 0;
}

}  // namespace

void GenContext::writeFile(const std::string& relativePath, const void* bytes, size_t size) const {
    if (relativePath.empty() || fs::path(relativePath).is_absolute() ||
        relativePath.find("..") != std::string::npos) {
        throw std::runtime_error("bad asset path '" + relativePath + "'");
    }
    const fs::path target = outRoot_ / relativePath;
    {
        // The path is booked before the disk is touched, so of two threads with the same path the
        // second throws instead of racing for the file. Unchanged files are booked too and count
        // in writtenBytes.
        std::lock_guard lock(mutex_);
        if (written_.count(relativePath))
            throw std::runtime_error("asset '" + relativePath + "' written twice");
        written_[relativePath] = size;
    }
    if (sameContent(target, bytes, size)) return;  // keeps the time stamp of unchanged files

    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot create folder " + target.parent_path().string() + ": " +
                                 ec.message());
    // The temporary file sits in the target's own folder, so the rename need not move data between
    // folders, and the thread id keeps two threads from sharing a name.
    std::ostringstream tmpName;
    tmpName << target.filename().string() << ".tmp" << std::this_thread::get_id();
    const fs::path tmp = target.parent_path() / tmpName.str();
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so a full disk shows up in the check below, before the
        // rename.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            throw std::runtime_error("cannot write " + tmp.string());
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
    }
}

std::string GenContext::option(const std::string& name) const {
    auto it = options_.find(name);
    return it == options_.end() ? std::string() : it->second;
}

void GenContext::parallelFor(size_t count, const std::function<void(size_t)>& fn) const {
    const size_t threads = std::min<size_t>(jobs_, count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                next = count;  // stop handing out work
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is a worker too: 8 jobs and 3 tasks give 3 threads, two of them started
    // here.
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    // The workers hold references to the locals above, so they must end before this method does;
    // after the joins, error can be read without its lock.
    for (auto& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

std::vector<std::string> GenContext::writtenFiles() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [path, size] : written_) out.push_back(path);
    return out;
}

uint64_t GenContext::writtenBytes() const {
    std::lock_guard lock(mutex_);
    uint64_t total = 0;
    for (const auto& [path, size] : written_) total += size;
    return total;
}

}  // namespace assetgen
