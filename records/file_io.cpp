#include "records/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

namespace zonky {
namespace {

constexpr int kMaxLinkDepth = 40;  // as the kernel allows
constexpr std::string_view kTempLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTempSuffixLength = 6;
// Temporary files are ".<file>.saving-XXXXXX": hidden, and saying what they are, so no
// player's own copy of a file is ever taken for one.
constexpr std::string_view kTempMark = ".saving-";
constexpr std::chrono::milliseconds kLockPoll{10};

std::string SystemError(int error) {
    return std::strerror(error);
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a save of `path` must put its file: the end of its chain of links. `existing` tells
// whether a file is there, and `info` describes it.
struct SaveTarget {
    std::string path;
    bool existing = false;
    struct stat info {};
    int error = 0;  // the reason when no save may happen here
};

SaveTarget ResolveSaveTarget(const std::string& path) {
    SaveTarget target;
    target.path = path;
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        if (lstat(target.path.c_str(), &target.info) != 0) {
            if (errno != ENOENT) target.error = errno;
            return target;  // nothing there: the file is made here
        }
        if (S_ISREG(target.info.st_mode)) {
            target.existing = true;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.error = EINVAL;
            return target;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            target.error = n < 0 ? errno : ENAMETOOLONG;
            return target;
        }
        link.resize(static_cast<std::size_t>(n));
        target.path = link.front() == '/' ? link : DirectoryOf(target.path) + "/" + link;
    }
    target.error = ELOOP;
    return target;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string TemporaryPrefix(const std::string& path) {
    return DirectoryOf(path) + "/." + BaseNameOf(path) + std::string(kTempMark);
}

// A failed save with the system's reason.
FileWriteResult SystemFailure(WriteStatus status, int error) {
    return {status, SystemError(error), WriteFailure::System, error};
}

// A new, empty temporary file for `path` that only this call made; the umask applies.
int CreateTemporary(const std::string& path, std::string& name) {
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> letter(0, kTempLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryPrefix(path);
        for (std::size_t k = 0; k < kTempSuffixLength; ++k) name += kTempLetters[letter(entropy)];
        const int fd =
            open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file `fd`, made for the file `like` describes, that file's owner and group,
// and the permission bits `mode`. Owner first: a change of owner clears set-id bits.
void ShareLike(int fd, const struct stat& like, mode_t mode) {
    if (fchown(fd, like.st_uid, like.st_gid) != 0) {
        // A user cannot give files away: the file becomes theirs, but a member of its
        // group keeps the group, so the other members can still save. Should that fail
        // too (not a member), the file is simply the user's.
        [[maybe_unused]] const int grouped = fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    }
    static_cast<void>(fchmod(fd, mode));
}

// A rename is only durable once the folder's entry is; the new file is in place either way.
void SyncDirectory(const std::string& path) {
    const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(fsync(fd));
    close(fd);
}

// The file a save of `path` really writes, `target` being where its links lead; `path`
// itself when they cannot be followed.
std::string RealPath(const std::string& path, const SaveTarget& target) {
    return target.error == 0 ? target.path : path;
}
std::string RealPath(const std::string& path) {
    return RealPath(path, ResolveSaveTarget(path));
}

}  // namespace

std::string_view TemporaryFileTarget(std::string_view name) {
    const std::size_t suffix = kTempMark.size() + kTempSuffixLength;
    if (name.size() <= suffix + 1 || name.front() != '.') return {};
    const std::string_view target = name.substr(1, name.size() - suffix - 1);
    const std::string_view tail = name.substr(name.size() - suffix);
    if (!tail.starts_with(kTempMark) ||
        tail.substr(kTempMark.size()).find_first_not_of(kTempLetters) != std::string_view::npos)
        return {};
    return target;
}

FileStart ReadFileStart(const std::string& path, std::size_t limit) {
    FileStart start;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // Only a name that is surely not there is missing; anything else may hide a file.
        start.status =
            errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::ReadFailed;
        return start;
    }
    start.status = ReadStatus::Unopenable;
    if (!S_ISREG(info.st_mode)) return start;

    // Non-blocking, in case a pipe took the file's place since the check.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        start.status = ReadStatus::ReadFailed;
        return start;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return start;
    }
    start.bytes.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = read(fd, start.bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            start.status = ReadStatus::ReadFailed;
            start.bytes.clear();
            return start;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    start.bytes.resize(done);
    start.status = ReadStatus::Read;
    return start;
}

DurabilityCalls SystemDurabilityCalls() {
    return {&fdatasync, &close};
}

FileWriteResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            const DurabilityCalls& calls) {
    // Players link their files into synced folders: the file at the end of the links is
    // replaced. A link to a device must not get that device replaced by a regular file,
    // which root would be allowed to do.
    const SaveTarget target = ResolveSaveTarget(path);
    if (target.error == EINVAL)
        return {WriteStatus::NotCreated, "not a regular file", WriteFailure::NotRegular};
    if (target.error != 0) return SystemFailure(WriteStatus::NotCreated, target.error);
    if (target.existing && faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return SystemFailure(WriteStatus::NotCreated, errno);

    std::string temporary;
    const int fd = CreateTemporary(target.path, temporary);
    if (fd < 0) return SystemFailure(WriteStatus::NotCreated, errno);
    auto fail = [&](int error) -> FileWriteResult {
        unlink(temporary.c_str());
        return SystemFailure(WriteStatus::WriteFailed, error);
    };

    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        close(fd);
        return fail(error);
    }
    // Root saving a player's file keeps it the player's, with its permission bits (a 0444
    // file stays 0444).
    if (target.existing) ShareLike(fd, target.info, target.info.st_mode & 07777);
    // The data must be on the disk before the new file takes the old one's place: a failed
    // flush renamed over it would trade a whole file for a broken one.
    if (calls.sync(fd) != 0) {
        const int error = errno;
        calls.close(fd);
        return fail(error);
    }
    if (calls.close(fd) != 0) return fail(errno);
    if (rename(temporary.c_str(), target.path.c_str()) != 0) return fail(errno);
    SyncDirectory(target.path);
    return {};
}

bool RemoveFile(const std::string& path) {
    const SaveTarget target = ResolveSaveTarget(path);
    return target.existing && unlink(target.path.c_str()) == 0;
}

namespace {

constexpr mode_t kReadWriteBits = 0666;

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

FileId IdOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// Whether `name` still names the file open on `fd`.
bool NamesFile(const std::string& name, int fd) {
    struct stat open {
    }, named{};
    return fstat(fd, &open) == 0 && lstat(name.c_str(), &named) == 0 && IdOf(open) == IdOf(named);
}

// What a look for the lock file found.
struct LockFile {
    enum class State {
        Open,        // `fd` is open on it
        Gone,        // it went between two looks: look again
        Absent,      // there is none, and none can be made here
        Foreign,     // something that is no lock file has its name (a link, a folder)
        Unopenable,  // another user's, that this user may not open
    };
    State state = State::Absent;
    int fd = -1;
    FileId id;
    bool made = false;  // by this look
};

// Opens the lock file `name`, making it when it is not there as shareable as the file it
// guards: whoever may write that file may take its lock, whatever the maker's umask was.
// A lock for a file not made yet keeps the umask's bits, as the file will.
LockFile OpenLockFile(const std::string& name, const SaveTarget& guarded) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;  // a pipe there never blocks
    LockFile file;
    file.fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, kReadWriteBits);
    file.made = file.fd >= 0;
    if (file.made && guarded.existing)
        ShareLike(file.fd, guarded.info, guarded.info.st_mode & kReadWriteBits);
    if (file.fd < 0) {
        const int createError = errno;
        file.fd = open(name.c_str(), O_RDWR | kFlags);
        // Another user's lock file: reading is enough for flock.
        if (file.fd < 0) file.fd = open(name.c_str(), O_RDONLY | kFlags);
        if (file.fd < 0) {
            const int openError = errno;
            struct stat there {};
            if (lstat(name.c_str(), &there) != 0) {
                file.state =
                    createError == EEXIST ? LockFile::State::Gone : LockFile::State::Absent;
            } else if (S_ISREG(there.st_mode) && (openError == EACCES || openError == EPERM)) {
                file.state = LockFile::State::Unopenable;
                file.id = IdOf(there);
            } else {
                file.state = LockFile::State::Foreign;
            }
            return file;
        }
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file.fd);
        file.fd = -1;
        file.state = LockFile::State::Foreign;
        return file;
    }
    file.state = LockFile::State::Open;
    file.id = IdOf(info);
    return file;
}

}  // namespace

// Copies on one file system all lock the same way: flock where it has it, else the fcntl
// lock.
LockTry TryLock(int fd, const LockCalls& calls) {
    int result = 0;
    do {
        result = calls.flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return LockTry::Locked;
    if (errno == EWOULDBLOCK) return LockTry::Busy;
    // No flock here (NFS without it, some FUSE and 9p mounts): these often have the fcntl
    // lock still.
    do {
        result = calls.fcntlLock(fd);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return LockTry::Locked;
    if (errno == EAGAIN || errno == EACCES) return LockTry::Busy;
    // A write lock needs a descriptor open for writing.
    if (errno == EBADF) return LockTry::Unlockable;
    return LockTry::Impossible;
}

namespace {

// Removes `name` unless it names another file than `id` by now; false when it stays.
bool RemoveIfStill(const std::string& name, FileId id) {
    struct stat named {};
    if (lstat(name.c_str(), &named) != 0 || IdOf(named) != id) return true;
    return unlink(name.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

LockCalls SystemLockCalls() {
    // An open file's own fcntl lock, as flock's is: not the process's, which a second lock
    // in one process would share and closing any descriptor of the file would drop.
    return {&flock, [](int fd) {
                struct flock whole {};
                whole.l_type = F_WRLCK;
                whole.l_whence = SEEK_SET;
                return fcntl(fd, F_OFD_SETLK, &whole);
            }};
}

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait,
                   const LockCalls& calls) {
    const SaveTarget guarded = ResolveSaveTarget(path);
    lockPath_ = RealPath(path, guarded) + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A lock file this user cannot lock may be another user's copy's, held right now: its
    // holder removes it on release. One that stays for a whole wait was left by a copy that
    // was killed (or hangs): it is removed, once, and the lock taken afresh.
    std::optional<FileId> unlockable;
    auto unlockableSince = std::chrono::steady_clock::now();
    bool removedStale = false;
    while (true) {
        const LockFile file = OpenLockFile(lockPath_, guarded);
        LockTry take = LockTry::Unlockable;
        switch (file.state) {
            case LockFile::State::Gone:
                continue;
            case LockFile::State::Absent:
                return;  // Unavailable: no lock file can be made, so no copy holds one
            case LockFile::State::Foreign:
                status_ = Status::Refused;
                return;
            case LockFile::State::Unopenable:
                break;
            case LockFile::State::Open:
                take = TryLock(file.fd, calls);
                break;
        }
        if (take == LockTry::Locked) {
            // The holder before us may have removed the lock file while we waited on it: then
            // ours is a lock on nothing, and the one under the name is the lock.
            if (NamesFile(lockPath_, file.fd)) {
                fd_ = file.fd;
                status_ = Status::Held;
                return;
            }
            close(file.fd);
            continue;
        }
        if (take == LockTry::Impossible) {
            // Unavailable: saves go on unlocked, as before there were locks, and leave no
            // lock file that locks nothing.
            if (file.made && NamesFile(lockPath_, file.fd)) unlink(lockPath_.c_str());
            close(file.fd);
            return;
        }
        if (file.fd >= 0) close(file.fd);
        const auto now = std::chrono::steady_clock::now();
        if (take == LockTry::Unlockable) {
            if (unlockable != file.id) {
                unlockable = file.id;
                unlockableSince = now;
            }
            if (!removedStale && now - unlockableSince >= wait) {
                removedStale = true;
                // When it cannot be removed either, no lock can work here: Unavailable.
                if (!RemoveIfStill(lockPath_, file.id)) return;
                continue;
            }
        }
        if (now >= deadline) {
            status_ = Status::Busy;
            return;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

FileWriteResult FileLock::Refusal() const {
    if (status_ == Status::Busy)
        return {WriteStatus::Kept, "another copy of the game kept the file locked",
                WriteFailure::Locked};
    return {WriteStatus::Kept, "its lock file " + lockPath_ + " could not be taken",
            WriteFailure::LockRefused};
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    // Removed while still held, so nobody can take a lock on a name about to go; but not when
    // another user's copy took this one for stale and its own lock file has the name now.
    if (NamesFile(lockPath_, fd_)) unlink(lockPath_.c_str());
    close(fd_);
}

int RemoveLeftovers(const std::string& path, std::uintmax_t maxSize) {
    const std::string real = RealPath(path);
    const std::string directory = DirectoryOf(real);
    const std::string base = BaseNameOf(real);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), &closedir);
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (TemporaryFileTarget(entry->d_name) != base) continue;
        const std::string name = directory + "/" + entry->d_name;
        struct stat info {};
        if (lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
            static_cast<std::uintmax_t>(info.st_size) > maxSize)
            continue;
        if (unlink(name.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace zonky
