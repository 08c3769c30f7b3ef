// Key-value store of bools and integers with defaults, saved to "settings.txt" in the user's data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace eng {

class Settings {
public:
    // Points in a save where a test may stop the process to check that a crash leaves old or new settings.
    enum class CommitStep { TempPartlyWritten, TempSynced, Renamed };

    Settings() = default;
    ~Settings();  // saves values that are still pending
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The store of the process.
    static Settings& instance();

    // Name of the folder under the user's data folder (default "fightgame"); set before the first access.
    static void setAppName(const std::string& appName);

    // Chooses the folder of settings.txt (empty = default). Default: $FIGHTGAME_DATA if set, else the
    // user's data folder. Pending values are saved to the old folder first; the new file is read on next use.
    void setFolder(const std::string& dir);
    std::string folder();    // resolved folder, ending in '/'; empty when there is none
    std::string filePath();  // folder() + "settings.txt"

    // Reads see the newest value at once; a missing key, a key of the other type or an invalid key gives def.
    bool getBool(const std::string& key, bool def);
    int getInt(const std::string& key, int def);
    // Keys are 1 to 100 printable ASCII characters without spaces; an invalid key logs a line and is ignored.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Saves the values written since the last save in one atomic file replacement (the frame loop calls it at
    // the end of every frame). Returns false when the save failed; the values stay readable and are saved
    // with the next change or flush. A failure logs one line until a save succeeds again.
    bool commitIfDirty();
    // Called at the end of every commitIfDirty: `saved` tells whether every value written so far is on disk
    // now; otherwise `why` says what kept it off (nullptr: no observer).
    using CommitObserver = std::function<void(bool saved, const std::string& why)>;
    void setCommitObserver(CommitObserver observer) { commitObserver_ = std::move(observer); }
    // Saves pending values, and retries a failed save (shut-down).
    bool flush();
    bool isDirty() const { return dirty_; }

    static bool isValidKey(const std::string& key);

    // The largest settings file read (real ones are about 200 bytes); a larger one is set aside as damaged.
    static constexpr size_t kMaxFileSize = 64 * 1024;
    // Damaged files kept aside at most (settings.txt.bad, .bad.1, ... .bad.99); later ones are not kept.
    static constexpr int kMaxBadCopies = 100;

    // Why nothing is saved this run, or empty while saving works: the settings file is there but cannot be
    // read (its progress must not be overwritten), or another game holds the data folder. Logged once when
    // found; the game plays on with the values in memory.
    const std::string& notSavingReason();
    enum class NotSaving { No, Unreadable, FolderInUse };
    NotSaving notSaving();
    // Turns saving off for this run as another game holding the data folder does, where the platform
    // tells so itself (a second browser tab of the game); logged once.
    void playWithoutSaving(const std::string& why);

    // Makes the next reads of the file fail with these errors (0: no failure), as a disk error would.
    void setReadFaultForTesting(int openError, int readError) { readFault_ = {openError, readError}; }

    void setCommitHookForTesting(std::function<void(CommitStep)> hook) { commitHook_ = std::move(hook); }

private:
    using Value = std::variant<bool, int32_t>;

    void ensureLoaded();
    void load();
    // Takes the folder's lock; false when another game holds it (saving is then off).
    bool lockFolder();
    void unlockFolder();
    void disableSaving(NotSaving kind, const std::string& why, const char* more);
    // Renames a damaged file to the first free .bad name; the new name, or empty when it stays.
    static std::string setAside(const std::string& path);
    bool save();
    void set(const std::string& key, Value value);

    std::map<std::string, Value> values_;
    std::string explicitFolder_;
    std::string folder_;
    bool folderResolved_ = false;
    bool loaded_ = false;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
    std::function<void(CommitStep)> commitHook_;
    CommitObserver commitObserver_;
    std::string lastSaveError_;
    std::string savingOff_;
    NotSaving savingOffKind_ = NotSaving::No;
    int lockFd_ = -1;
    struct {
        int openError = 0;
        int readError = 0;
    } readFault_;
};

}  // namespace eng
