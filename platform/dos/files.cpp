// Files: DOS text files (CR LF written; CR, LF or CR LF and a Ctrl-Z end mark read) and block
// files, opened as entries.cpp opens DOS files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// One size serves twice: the most a single read asks for, and the amount of buffered text at which
// TextFile::write goes to the disk.
constexpr size_t kChunk = 1 << 16;
constexpr char kCtrlZ = 26;

// write(2) may take only part of the data: with 100 bytes asked and 60 taken, data moves on by 60
// and count falls to 40. A call interrupted before it wrote anything is repeated. On any other
// failure the bytes already written stay in the file.
Error writeAll(int fd, const char* data, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoToDos(errno, kDiskWriteError);
        }
        data += n;
        count -= static_cast<size_t>(n);
    }
    return kOk;
}

// New text goes over the end mark: the first Ctrl-Z of the file's last 128-byte block and
// everything after it are cut off, so that readers see the added lines.
Error dropEndMark(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return kDiskReadError;
    // A 1000-byte file is searched from offset 872 and a 100-byte one from 0, so the tail always
    // fits the buffer.
    const off_t start = st.st_size > 128 ? st.st_size - 128 : 0;
    char tail[128];
    ssize_t n;
    while ((n = ::pread(fd, tail, static_cast<size_t>(st.st_size - start), start)) < 0 &&
           errno == EINTR) {
    }
    if (n < 0) return kDiskReadError;
    // As the system had it (quirk append-over-end-mark).
    const void* mark = std::memchr(tail, kCtrlZ, static_cast<size_t>(n));
    if (mark == nullptr) return kOk;
    // A mark at tail[10] of a 1000-byte file gives 872 + 10 = 882, which becomes the new length.
    // The descriptor is open with O_APPEND, so the next write lands exactly there.
    const off_t at = start + (static_cast<const char*>(mark) - tail);
    return ::ftruncate(fd, at) == 0 ? kOk : errnoToDos(errno, kDiskWriteError);
}

}  // namespace

// A file longer than the limit is cut to its first `limit` bytes and still gives kOk. When a read
// fails, out keeps what came before and the destructor of f closes the descriptor.
Error readFile(const std::string& path, std::string& out, size_t limit) {
    BlockFile f;
    out.clear();
    if (const Error err = f.openRead(path); err != kOk) return err;
    char buf[kChunk];
    while (out.size() < limit) {
        size_t got = 0;
        // With a limit of 70000 the first round asks for 65536 bytes and the second for 4464, so
        // out never grows past the limit.
        if (const Error err = f.read(buf, std::min(sizeof buf, limit - out.size()), got);
            err != kOk)
            return err;
        if (got == 0) break;
        out.append(buf, got);
    }
    return f.close();
}

// ---- TextFile -------------------------------------------------------------------------------

TextFile::~TextFile() {
    drop();
}

void TextFile::drop() {
    // A file its owner never closed (a run-time error report, an early return) has nobody left
    // to hear of a failed close.
    static_cast<void>(close());
}

// The object can be reused: a file still open is closed first, which writes its buffered text, and
// the position state starts afresh.
Error TextFile::openRead(const std::string& path, ReadErrors onError) {
    drop();
    if (const Error err = internal::openExisting(path, O_RDONLY, fd_); err != kOk) return err;
    onReadError_ = onError;
    writing_ = false;
    buf_.clear();
    pos_ = 0;
    base_ = 0;
    hitEnd_ = false;
    error_ = kOk;
    return kOk;
}

// The shared last step of create, createNew and append, with the descriptor already in fd_. A
// failed open passes straight through and leaves the state alone.
Error TextFile::startWriting(Error opened) {
    if (opened != kOk) return opened;
    writing_ = true;
    buf_.clear();
    error_ = kOk;
    return kOk;
}

Error TextFile::create(const std::string& path) {
    drop();
    return startWriting(internal::openToWrite(path, O_WRONLY | O_TRUNC, fd_));
}

Error TextFile::createNew(const std::string& path) {
    drop();
    return startWriting(internal::openNew(path, O_WRONLY, fd_));
}

Error TextFile::append(const std::string& path) {
    drop();
    // dropEndMark has to read the tail, so write access alone would not do.
    if (const Error err = internal::openExisting(path, O_RDWR | O_APPEND, fd_); err != kOk)
        return err;
    if (const Error err = dropEndMark(fd_); err != kOk) {
        drop();
        return err;
    }
    return startWriting(kOk);
}

Error TextFile::close() {
    if (fd_ < 0) return kFileNotOpen;
    // The first error wins: once a write has failed, the buffered rest is not tried again. The
    // descriptor is given up in every case, so a second close returns kFileNotOpen.
    Error err = error_;
    if (writing_ && err == kOk && !buf_.empty()) err = writeAll(fd_, buf_.data(), buf_.size());
    if (::close(fd_) != 0 && err == kOk) err = kDiskWriteError;
    fd_ = -1;
    buf_.clear();
    pos_ = 0;
    return err;
}

// Drops the consumed characters and adds one chunk behind the unread ones. base_ + pos_ stays the
// file offset of the next character: base_ 0 and pos_ 65536 become 65536 and 0. Returns the bytes
// added, 0 at the end or on failure; hitEnd_ then prevents further reads until a seek or a new
// open.
size_t TextFile::fillBuffer() {
    if (hitEnd_) return 0;
    base_ += static_cast<uint32_t>(pos_);
    buf_.erase(0, pos_);
    pos_ = 0;
    char chunk[kChunk];
    ssize_t n;
    do {
        n = ::read(fd_, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        // At the read, not at a close that a reader may never reach (quirk read-error-at-the-read).
        if (onReadError_ == ReadErrors::kReport) runtimeError(kDiskReadError);
        // The reader sees this as the end of the file, and close returns the error.
        error_ = kDiskReadError;
        hitEnd_ = true;
        return 0;
    }
    if (n == 0) hitEnd_ = true;
    buf_.append(chunk, static_cast<size_t>(n));
    return static_cast<size_t>(n);
}

Error TextFile::seek(uint32_t offset) {
    if (fd_ < 0) return kFileNotOpen;
    if (writing_) return kFileNotOpenForInput;
    if (::lseek(fd_, offset, SEEK_SET) < 0) return kDiskReadError;
    // Buffered characters belong to the old offset, so they go even when the target lies among
    // them. Clearing hitEnd_ lets reading resume after the end was met; error_ is kept for close.
    buf_.clear();
    pos_ = 0;
    base_ = offset;
    hitEnd_ = false;
    return kOk;
}

// May read from the disk to find out. The Ctrl-Z is not consumed, so the answer stays true until a
// seek or a new open. A file that is closed or being written also counts as at its end.
bool TextFile::eof() {
    if (fd_ < 0 || writing_) return true;
    if (pos_ >= buf_.size()) fillBuffer();
    return pos_ >= buf_.size() || buf_[pos_] == kCtrlZ;
}

// Returns false only when nothing is left, so a last line without an ending still counts: "A", CR,
// LF, "B" gives "A", then "B", then false.
bool TextFile::readLine(std::string& line, size_t bound) {
    line.clear();
    if (eof()) return false;
    for (;;) {
        if (pos_ >= buf_.size() && fillBuffer() == 0 && pos_ >= buf_.size()) return true;
        const char c = buf_[pos_];
        if (c == kCtrlZ) return true;
        ++pos_;
        if (c == '\n') return true;
        if (c == '\r') {
            // The CR may be the last character of the buffer with its LF still on disk. Without
            // this refill the LF would come back as an extra empty line.
            if (pos_ >= buf_.size()) fillBuffer();
            if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
            return true;
        }
        // Past the reader's bound the rest of the line is dropped (quirk long-text-line-cut).
        if (line.size() < bound) line += c;
    }
}

// kOk means the text was accepted, perhaps only into the buffer. A failed write is kept in error_,
// and later writes and close return it, so the result of close matters.
Error TextFile::write(const std::string& text) {
    if (fd_ < 0) return kFileNotOpen;
    if (!writing_) return kFileNotOpenForOutput;
    if (error_ != kOk) return error_;
    buf_ += text;
    if (buf_.size() >= kChunk) {
        error_ = writeAll(fd_, buf_.data(), buf_.size());
        buf_.clear();
    }
    return error_;
}

Error TextFile::writeLine(const std::string& line) {
    return write(line + "\r\n");
}

// ---- BlockFile ------------------------------------------------------------------------------

BlockFile::~BlockFile() {
    drop();
}

void BlockFile::drop() {
    static_cast<void>(close());  // as TextFile::drop
}

Error BlockFile::openRead(const std::string& path) {
    drop();
    return internal::openExisting(path, O_RDONLY, fd_);
}

Error BlockFile::openReadWrite(const std::string& path) {
    drop();
    return internal::openExisting(path, O_RDWR, fd_);
}

Error BlockFile::create(const std::string& path) {
    drop();
    return internal::openToWrite(path, O_RDWR | O_TRUNC, fd_);
}

Error BlockFile::createNew(const std::string& path) {
    drop();
    return internal::openNew(path, O_RDWR, fd_);
}

Error BlockFile::close() {
    if (fd_ < 0) return kFileNotOpen;
    const Error err = ::close(fd_) == 0 ? kOk : kDiskWriteError;
    fd_ = -1;
    return err;
}

// Loops over short reads, so kOk with got below count means the end of the file. On failure got
// still tells how many bytes arrived.
Error BlockFile::read(void* data, size_t count, size_t& got) {
    got = 0;
    if (fd_ < 0) return kFileNotOpen;
    char* p = static_cast<char*>(data);
    while (got < count) {
        const ssize_t n = ::read(fd_, p + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return kDiskReadError;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return kOk;
}

Error BlockFile::write(const void* data, size_t count) {
    if (fd_ < 0) return kFileNotOpen;
    return writeAll(fd_, static_cast<const char*>(data), count);
}

Error BlockFile::size(uint32_t& bytes) {
    if (fd_ < 0) return kFileNotOpen;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return kDiskReadError;
    bytes = internal::dosSize(st.st_size);
    return kOk;
}

// An offset past the end is accepted: a read there gets 0 bytes, and a write there leaves a gap
// that reads as zeros.
Error BlockFile::seek(uint32_t offset) {
    if (fd_ < 0) return kFileNotOpen;
    return ::lseek(fd_, offset, SEEK_SET) < 0 ? kDiskReadError : kOk;
}

}  // namespace dos
