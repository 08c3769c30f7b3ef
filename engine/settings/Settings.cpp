// Settings store: values live in memory; a save writes the whole file as settings.txt.tmp, syncs it, renames
// it over settings.txt and syncs the folder, so after a crash the file holds the old or the new values.
// The file format (header, one line per value, checksum line) is described in docs/settings-file.md.
// One game per folder: the first holds an exclusive lock on "fightgame.lock" in it; a second plays without
// saving. Limits: main thread only.
#include "engine/settings/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "engine/log/Log.h"
#include "engine/settings/DataFolder.h"

namespace eng {
namespace {

// Renames without replacing an existing file, atomically where the system can (Linux); without
// renameat2 (the browser's file system) it fails with ENOSYS and the caller looks before it renames.
int renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

const char* const kSettingsTag = "settings";
const char* const kFileName = "settings.txt";
const char* const kHeader = "fightgame-settings 1";
const char* const kMagic = "fightgame-settings";
const char* const kLockName = "fightgame.lock";

std::string gAppName = "fightgame";

// CRC-32 (IEEE 802.3, as zlib's crc32 and Python's zlib.crc32), so a file can be checked with common tools.
uint32_t crc32Of(const std::string& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return words;
}

bool parseInt32(const std::string& text, int32_t& out) {
    if (text.empty() || text.front() == '+') return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// Parses the whole file; on failure returns false with the reason. Lines may end in "\r\n" (a file edited
// on another system): the checksum then matches the file as it is or with its line ends made "\n".
bool parseFile(std::string text, std::map<std::string, std::variant<bool, int32_t>>& out, std::string& why) {
    if (text.empty()) return why = "empty file", false;
    // The header first, before anything is split.
    if (text.compare(0, std::strlen(kMagic) + 1, std::string(kMagic) + " ") != 0)
        return why = "not a settings file", false;
    std::string crlfPrefix;  // the bytes before the end line as they are in a "\r\n" file
    if (text.find('\r') != std::string::npos) {
        if (const size_t end = text.rfind("\nend "); end != std::string::npos)
            crlfPrefix = text.substr(0, end + 1);
        std::string lf;
        lf.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
        text = std::move(lf);
    }
    if (text.back() != '\n') return why = "truncated (no final newline)", false;
    std::vector<std::string> lines;
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < text.size();) {
        const size_t nl = text.find('\n', pos);
        starts.push_back(pos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    const std::vector<std::string> header = splitWords(lines.front());
    if (header.size() != 2 || header[0] != kMagic) return why = "not a settings file", false;
    if (lines.front() != kHeader) return why = "unsupported version '" + header[1] + "'", false;
    if (lines.size() < 2) return why = "truncated (no end line)", false;

    const std::vector<std::string> endLine = splitWords(lines.back());
    if (endLine.size() != 2 || endLine[0] != "end" || endLine[1].size() != 8)
        return why = "truncated or damaged (no end line)", false;
    auto hex = [](uint32_t crc) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", crc);
        return std::string(digits);
    };
    if (endLine[1] != hex(crc32Of(text.substr(0, starts.back()))) &&
        (crlfPrefix.empty() || endLine[1] != hex(crc32Of(crlfPrefix))))
        return why = "checksum mismatch (torn or edited file)", false;

    std::map<std::string, std::variant<bool, int32_t>> values;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> w = splitWords(lines[i]);
        const std::string lineNo = std::to_string(i + 1);
        if (w.size() != 3 || !Settings::isValidKey(w[1])) return why = "bad line " + lineNo, false;
        if (values.count(w[1])) return why = "key '" + w[1] + "' twice", false;
        if (w[0] == "bool" && (w[2] == "true" || w[2] == "false")) {
            values[w[1]] = (w[2] == "true");
        } else if (int32_t n = 0; w[0] == "int" && parseInt32(w[2], n)) {
            values[w[1]] = n;
        } else {
            return why = "bad value on line " + lineNo, false;
        }
    }
    out = std::move(values);
    return true;
}

std::string serialize(const std::map<std::string, std::variant<bool, int32_t>>& values) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) {
        if (const bool* b = std::get_if<bool>(&value))
            text += "bool " + key + (*b ? " true\n" : " false\n");
        else
            text += "int " + key + " " + std::to_string(std::get<int32_t>(value)) + "\n";
    }
    char end[16];
    std::snprintf(end, sizeof end, "end %08x\n", crc32Of(text));
    return text + end;
}

bool makeFolders(const std::string& dir) {
    std::string partial;
    for (size_t i = 0; i < dir.size(); ++i) {
        partial += dir[i];
        if ((dir[i] == '/' || i + 1 == dir.size()) && partial != "/") {
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// A fresh temporary file beside the settings file. Whatever is at the temporary name is removed first and
// the new file made exclusively, without following links: a link planted there cannot redirect the save.
// A folder at that name that cannot be removed is passed by for a second name (logged once per folder).
int createTemp(const std::string& path, std::string& tmp) {
    static std::string reportedFolder;
    for (const char* suffix : {".tmp", ".new"}) {
        tmp = path + suffix;
        if (unlink(tmp.c_str()) != 0 && errno == EISDIR && rmdir(tmp.c_str()) != 0) {
            if (reportedFolder != path)
                logPrint(LogPriority::Warning, kSettingsTag,
                         "%s is a folder that cannot be removed; saving through %s%s", tmp.c_str(),
                         path.c_str(), ".new");
            reportedFolder = path;
            continue;
        }
        const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

Settings::~Settings() {
    if (dirty_) flush();
    unlockFolder();
}

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::setAppName(const std::string& appName) {
    gAppName = appName;
}

bool Settings::isValidKey(const std::string& key) {
    if (key.empty() || key.size() > 100) return false;
    for (unsigned char c : key)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

void Settings::setFolder(const std::string& dir) {
    if (dirty_) flush();
    explicitFolder_ = dir;
    folderResolved_ = false;
    loaded_ = false;
    values_.clear();
    lastSaveFailed_ = false;
    savingOff_.clear();
    savingOffKind_ = NotSaving::No;
    unlockFolder();
}

std::string Settings::folder() {
    if (!folderResolved_) {
        folderResolved_ = true;
        if (!explicitFolder_.empty()) {
            folder_ = withSlash(explicitFolder_);
        } else if (const char* env = std::getenv("FIGHTGAME_DATA"); env && *env) {
            folder_ = withSlash(env);
        } else {
            folder_ = platformDataFolder(gAppName);
            if (folder_.empty())
                logPrint(LogPriority::Warning, kSettingsTag,
                         "no user data folder; settings are kept for this run only");
        }
    }
    return folder_;
}

std::string Settings::filePath() {
    const std::string dir = folder();
    return dir.empty() ? std::string() : dir + kFileName;
}

void Settings::ensureLoaded() {
    if (!loaded_) load();
}

void Settings::load() {
    loaded_ = true;
    values_.clear();
    const std::string path = filePath();
    if (path.empty()) return;
    // A second game still reads the progress, but neither saves nor sets a file aside.
    const bool locked = lockFolder();

    std::string text;
    std::string unreadable;  // the file is there but cannot be read: it is left alone
    bool tooLarge = false;
    int fd = readFault_.openError ? (errno = readFault_.openError, -1)
                                  : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // first run, or no folder yet
        unreadable = std::strerror(errno);
    } else {
        // Non-blocking, so that a FIFO in its place cannot stop the start; only a regular file is read.
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            unreadable = std::strerror(errno);
        } else if (!S_ISREG(info.st_mode)) {
            unreadable = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        } else if (info.st_size > off_t(kMaxFileSize)) {
            tooLarge = true;
        } else {
            // Never more than the cap, even from a file that grows while it is read.
            char buffer[4096];
            while (text.size() <= kMaxFileSize) {
                const ssize_t n = readFault_.readError ? (errno = readFault_.readError, -1)
                                                       : read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    unreadable = std::strerror(errno);
                    break;
                }
                if (n == 0) break;
                text.append(buffer, size_t(n));
            }
            if (text.size() > kMaxFileSize) tooLarge = true;
        }
        close(fd);
    }
    if (!unreadable.empty()) {
        // Intact progress may be in there: keep the file as it is and write nothing over it this run.
        values_.clear();
        if (locked)
            disableSaving(NotSaving::Unreadable, path + " cannot be read (" + unreadable + ")",
                          "; playing with defaults");
        return;
    }
    std::string why;
    if (tooLarge) {
        why = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    } else if (parseFile(text, values_, why)) {
        return;
    }

    values_.clear();
    // Kept aside rather than overwritten by the next save, so a damaged file can still be looked at; an
    // earlier copy is kept too (settings.txt.bad, then .bad.1, .bad.2, ...).
    const std::string aside = locked ? setAside(path) : std::string();
    if (!aside.empty()) {
        logPrint(LogPriority::Warning, kSettingsTag, "%s: %s; using defaults (old file kept as %s)",
                 path.c_str(), why.c_str(), aside.c_str());
    } else {
        logPrint(LogPriority::Warning, kSettingsTag, "%s: %s; using defaults", path.c_str(), why.c_str());
    }
}

std::string Settings::setAside(const std::string& path) {
    for (int n = 0; n < kMaxBadCopies; ++n) {
        const std::string aside = path + ".bad" + (n ? "." + std::to_string(n) : std::string());
        // Never replaces an existing copy; where the file system cannot say so atomically, a copy that
        // is there already is looked for first.
        if (renameNoReplace(path.c_str(), aside.c_str()) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::string();
        struct stat info {};
        if (lstat(aside.c_str(), &info) == 0) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return std::string();
}

bool Settings::lockFolder() {
    if (lockFd_ >= 0) return true;
    const std::string dir = folder();
    // The folder is made now so that it can hold the lock; a folder that cannot be made is reported by the
    // first save, as before.
    if (!makeFolders(dir)) return true;
    const std::string lockPath = dir + kLockName;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    const int err = errno;
    close(fd);
    if (err != EWOULDBLOCK) return true;
    disableSaving(NotSaving::FolderInUse, "another game is using the data folder " + dir,
                  " (this game reads it, the other saves)");
    return false;
}

void Settings::unlockFolder() {
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
}

void Settings::disableSaving(NotSaving kind, const std::string& why, const char* more) {
    savingOff_ = why;
    savingOffKind_ = kind;
    logPrint(LogPriority::Warning, kSettingsTag, "%s: progress is not being saved%s", why.c_str(), more);
}

void Settings::playWithoutSaving(const std::string& why) {
    ensureLoaded();
    if (savingOff_.empty())
        disableSaving(NotSaving::FolderInUse, why, " (this game reads it, the other saves)");
}

const std::string& Settings::notSavingReason() {
    ensureLoaded();
    return savingOff_;
}

Settings::NotSaving Settings::notSaving() {
    ensureLoaded();
    return savingOffKind_;
}

bool Settings::getBool(const std::string& key, bool def) {
    ensureLoaded();
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const bool* value = std::get_if<bool>(&it->second);
    return value ? *value : def;
}

int Settings::getInt(const std::string& key, int def) {
    ensureLoaded();
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : def;
}

void Settings::setBool(const std::string& key, bool value) {
    set(key, Value(value));
}

void Settings::setInt(const std::string& key, int value) {
    set(key, Value(static_cast<int32_t>(value)));
}

void Settings::set(const std::string& key, Value value) {
    if (!isValidKey(key)) {
        logPrint(LogPriority::Error, kSettingsTag,
                 "invalid key '%s' (1 to 100 characters, no spaces); not stored", key.c_str());
        return;
    }
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

bool Settings::commitIfDirty() {
    const bool ok = dirty_ ? save() : true;
    if (commitObserver_) {
        if (!savingOff_.empty())
            commitObserver_(false, savingOff_);
        else if (folder().empty())
            commitObserver_(false, "no data folder");
        else
            commitObserver_(!lastSaveFailed_, lastSaveFailed_ ? lastSaveError_ : std::string());
    }
    return ok;
}

bool Settings::flush() {
    if (!dirty_ && !lastSaveFailed_) return true;
    return save();
}

bool Settings::save() {
    dirty_ = false;
    const std::string dir = folder();
    if (dir.empty()) return true;  // already reported: no data folder, nothing can be kept
    ensureLoaded();
    if (!savingOff_.empty()) {
        lastSaveFailed_ = true;  // reported once when it was found
        return false;
    }
    const std::string path = dir + kFileName;
    std::string tmp = path + ".tmp";
    const std::string text = serialize(values_);

    const char* step = nullptr;
    int err = 0;
    int fd = -1;
    if (!makeFolders(dir)) {
        step = "create folder";
    } else if ((fd = createTemp(path, tmp)) < 0) {
        step = "create";
    } else {
        const size_t half = text.size() / 2;
        bool ok = writeAll(fd, text.data(), half);
        if (ok && commitHook_) commitHook_(CommitStep::TempPartlyWritten);
        ok = ok && writeAll(fd, text.data() + half, text.size() - half);
        if (!ok)
            step = "write";
        else if (fsync(fd) != 0)
            step = "sync";
        err = errno;
        if (close(fd) != 0 && !step) step = "close", err = errno;
    }
    if (!step) {
        if (commitHook_) commitHook_(CommitStep::TempSynced);
        if (std::rename(tmp.c_str(), path.c_str()) != 0) step = "rename", err = errno;
    }
    if (step) {
        if (!err) err = errno;
        if (fd >= 0) unlink(tmp.c_str());
        lastSaveError_ = "cannot save " + path + " (" + step + ": " + std::strerror(err) + ")";
        if (!lastSaveFailed_)
            logPrint(LogPriority::Error, kSettingsTag, "%s; the game goes on, changes kept in memory",
                     lastSaveError_.c_str());
        lastSaveFailed_ = true;
        return false;
    }
    if (commitHook_) commitHook_(CommitStep::Renamed);
    // The rename itself is durable only once the folder is synced; a failure here loses nothing already
    // written.
    if (int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    lastSaveFailed_ = false;
    return true;
}

}  // namespace eng
