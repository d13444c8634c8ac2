/*
 * Keeps a registry tree in one text file that several processes may read and change. Queries load
 * and parse the whole file on each call and take no lock. Changes go through Update, which locks,
 * reads, applies a callback and replaces the file by a rename, so a reader sees either the old
 * content or the new, never a half-written mix. Nothing is cached between calls.
 */
#include "platform/com/registry_store.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace com {
namespace {

using base::Failure;
using base::Result;

// Largest store file we read: far beyond any real registration, small enough to refuse junk.
constexpr off_t kMaxStoreSize = 64 * 1024 * 1024;

// Holds an flock on a file for as long as it lives.
class FileLock {
public:
    // Creates the lock file if needed and blocks until the lock is granted. A signal may interrupt
    // the wait, in which case it is simply tried again.
    static Result<FileLock> Exclusive(const std::filesystem::path& path) {
        int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return Failure{base::E_ACCESSDENIED};
        while (::flock(descriptor, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(descriptor);
                return Failure{base::E_ACCESSDENIED};
            }
        }
        return FileLock(descriptor);
    }
    // The moved-from lock gets -1, so its destructor neither unlocks nor closes the descriptor
    // that now belongs to the new object.
    FileLock(FileLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock() {
        if (m_descriptor >= 0) {
            ::flock(m_descriptor, LOCK_UN);
            ::close(m_descriptor);
        }
    }

private:
    explicit FileLock(int descriptor) : m_descriptor(descriptor) {}
    int m_descriptor;
};

// Only ENOENT counts as missing. Other open errors must stay failures: if they passed for an empty
// store, the next Update would write a nearly empty tree over the real one.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, bool& missing) {
    missing = false;
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            missing = true;
            return std::string();
        }
        return Failure{base::E_ACCESSDENIED};
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || info.st_size > kMaxStoreSize) {
        ::close(descriptor);
        return Failure{base::E_FAIL};
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(descriptor);
            return Failure{base::STG_E_READFAULT};
        }
        if (got == 0)
            break;
        // Checked again while reading, because the file can grow after fstat and some kinds of
        // file report no useful size.
        if (content.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxStoreSize)) {
            ::close(descriptor);
            return Failure{base::E_FAIL};
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(descriptor);
    return content;
}

// The lock lives in a file of its own because each update renames a new file over the store. A
// lock on the store itself would stay with the replaced file and not hold back a process that
// opens the new one.
std::filesystem::path LockPath(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    return lock;
}

Result<void> EnsureFolder(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return Failure{base::E_ACCESSDENIED};
    return {};
}

} // namespace

// The first variable overrides the full path; the others only choose the folder. XDG_CONFIG_HOME
// counts only when absolute. With just HOME=/home/user set, the result is
// /home/user/.config/kavro/registry.
std::filesystem::path RegistryStore::DefaultPath() {
    if (const char* chosen = std::getenv("KAVRO_REGISTRY"); chosen && *chosen)
        return chosen;
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = "/tmp";
    return config / "kavro" / "registry";
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old content untouched. Being in the same folder keeps both on one file system, which
// rename requires. The name carries the process id, so two processes do not collide, but calls for
// one path within a process must not overlap; Update's lock ensures that for the store.
Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(::getpid());
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return Failure{base::E_ACCESSDENIED};
    size_t done = 0;
    while (done < content.size()) {
        ssize_t put = ::write(descriptor, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write may take only part of the data, so the loop continues from done. Zero progress
        // is treated as an error, as it could otherwise loop forever.
        if (put <= 0) {
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return Failure{base::STG_E_WRITEFAULT};
        }
        done += static_cast<size_t>(put);
    }
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        ::unlink(temporary.c_str());
        return Failure{base::STG_E_WRITEFAULT};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return Failure{base::STG_E_WRITEFAULT};
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Best effort: the new content is already in place, so a failure here is not reported.
    int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        (void)::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return {};
}

// A store that does not exist yet reads as an empty tree, so the first Update can create it.
Result<RegistryTree> RegistryStore::Read() const {
    bool missing = false;
    auto content = ReadWholeFile(m_path, missing);
    if (!content)
        return Failure{content.Error()};
    if (missing)
        return RegistryTree();
    return RegistryTree::FromText(*content);
}

// The lock is taken before reading and held until the new file is in place; reading first would
// let two processes start from the same tree and one lose its change. If the callback fails,
// nothing is written. The callback must not call Update on the same store: that opens the lock
// file anew and waits for a lock its own caller holds.
Result<void> RegistryStore::Update(const std::function<Result<void>(RegistryTree&)>& change) {
    auto folder = EnsureFolder(m_path);
    if (!folder)
        return folder;
    auto lock = FileLock::Exclusive(LockPath(m_path));
    if (!lock)
        return Failure{lock.Error()};
    auto tree = Read();
    if (!tree)
        return Failure{tree.Error()};
    auto changed = change(*tree);
    if (!changed)
        return changed;
    // Never write a file that could not be read back: the store would be lost for everyone.
    if (!tree->Writable())
        return Failure{base::E_INVALIDARG};
    return WriteFileAtomically(m_path, tree->ToText());
}

// A missing key is a success with an empty optional; a failure means the store could not be read
// or parsed.
Result<std::optional<std::string>> RegistryStore::QueryValue(std::string_view keyPath,
                                                             std::string_view name) const {
    auto tree = Read();
    if (!tree)
        return Failure{tree.Error()};
    RegistryKey* key = tree->Find(keyPath);
    if (!key)
        return std::optional<std::string>();
    return key->Value(name);
}

Result<void> RegistryStore::SetValue(std::string_view keyPath, std::string_view name, std::string value) {
    return Update([&](RegistryTree& tree) -> Result<void> {
        // Moving the value is fine because Update runs the callback at most once, before it
        // returns.
        tree.Create(keyPath).SetValue(name, std::move(value));
        return {};
    });
}

Result<void> RegistryStore::CreateKey(std::string_view keyPath) {
    return Update([&](RegistryTree& tree) -> Result<void> {
        (void)tree.Create(keyPath);
        return {};
    });
}

// The tree's own result is dropped, so the caller learns only whether the update as a whole
// succeeded, not whether a key was there to delete.
Result<void> RegistryStore::DeleteTree(std::string_view keyPath) {
    return Update([&](RegistryTree& tree) -> Result<void> {
        (void)tree.DeleteTree(keyPath);
        return {};
    });
}

Result<bool> RegistryStore::KeyExists(std::string_view keyPath) const {
    auto tree = Read();
    if (!tree)
        return Failure{tree.Error()};
    return tree->Find(keyPath) != nullptr;
}

Result<std::vector<std::string>> RegistryStore::EnumerateSubkeys(std::string_view keyPath) const {
    auto tree = Read();
    if (!tree)
        return Failure{tree.Error()};
    RegistryKey* key = tree->Find(keyPath);
    if (!key)
        return std::vector<std::string>();
    return key->ChildNames();
}

// Copies the pairs out, since the tree they come from is gone when the call returns. A missing key
// gives an empty list, the same as a key without values; KeyExists tells them apart.
Result<std::vector<std::pair<std::string, std::string>>>
RegistryStore::EnumerateValues(std::string_view keyPath) const {
    auto tree = Read();
    if (!tree)
        return Failure{tree.Error()};
    std::vector<std::pair<std::string, std::string>> values;
    if (RegistryKey* key = tree->Find(keyPath))
        for (const auto& [name, value] : key->Values())
            values.emplace_back(name, value);
    return values;
}

} // namespace com
