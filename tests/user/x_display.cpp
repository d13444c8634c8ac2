/*
 * Runs a private Xvfb server as a child process and turns what its root window shows into pixels a
 * test can check. XvfbServer::Start learns the display number through a pipe, and the object it
 * returns owns the child until the destructor stops it. CaptureRootWindow runs xwd against a
 * display and hands the file's bytes to ReadXwd, which checks the layout before decoding;
 * WaitForScreen repeats that capture until a condition holds. A test calls StartDisplayForSdl
 * before SDL picks its video driver, and keeps the returned server alive for as long as it draws.
 */
#include "tests/user/x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/hresult.h"

extern char** environ;

namespace user::testing {

namespace {

// The caller owns the returned process id and has to wait for it, or the finished child stays
// behind as a zombie. The program is looked up on PATH.
base::Result<pid_t> Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Only standard output and error are redirected. Other descriptors without close-on-exec pass
    // to the child, which is how Xvfb gets the pipe's write end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return base::Failure{base::E_FAIL};
    return pid;
}

uint32_t BigEndian32(const uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift, since a byte of 0x80 or more moved up 24
    // bits would overflow a signed int.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// The shift that brings a colour mask's lowest bit to bit 0, and the mask's width.
void MaskShape(uint32_t mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    // An empty mask has no lowest bit, so the search below would run on past bit 31.
    if (!mask)
        return;
    while (!((mask >> *shift) & 1))
        ++*shift;
    // For 0x0000FF00 this ends with shift 8 and bits 8. The bound of 32 ends the count for a mask
    // that reaches the top bit, such as 0xFF000000.
    while (*shift + *bits < 32 && ((mask >> (*shift + *bits)) & 1))
        ++*bits;
}

// Scales one colour channel to 8 bits. Wider channels lose their low bits, so 1023 of 10 bits
// becomes 255; narrower ones are stretched over the full range, so 16 of 5 bits becomes 16 * 255 /
// 31 = 131.
uint8_t Channel(uint32_t value, uint32_t mask) {
    int shift;
    int bits;
    MaskShape(mask, &shift, &bits);
    if (bits == 0)
        return 0;
    uint32_t raw = (value & mask) >> shift;
    return static_cast<uint8_t>(bits >= 8 ? raw >> (bits - 8) : (raw * 255) / ((1u << bits) - 1));
}

} // namespace

base::Result<std::unique_ptr<XvfbServer>> XvfbServer::Start(int width, int height) {
    // Xvfb picks a free display number itself, under its own lock, and writes it to the pipe once
    // it accepts connections; so servers started side by side never share a number, and no test
    // talks to a server that is not up yet (or to another test's). The pipe's write end is the one
    // descriptor the server inherits; the read end stays here.
    int readyPipe[2];
    if (pipe(readyPipe) != 0)
        return base::Failure{base::E_FAIL};
    fcntl(readyPipe[0], F_SETFD, FD_CLOEXEC);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    base::Result<pid_t> pid = Spawn(
        {"Xvfb", "-displayfd", std::to_string(readyPipe[1]), "-screen", "0", screen, "-nolisten", "tcp"});
    // With this copy closed, the server holds the write end, so its death shows up as end of file
    // in the loop below instead of a wait for the full deadline.
    close(readyPipe[1]);
    if (!pid.Ok()) {
        close(readyPipe[0]);
        return base::Failure{pid.Error()};
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kDisplayWaitBound;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{readyPipe[0], POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // The deadline can pass between the loop's test and this call. A negative timeout would
        // make poll wait without limit, hence the floor of 0.
        int polled = poll(&waiting, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char bytes[16];
        ssize_t got = read(readyPipe[0], bytes, sizeof bytes);
        if (got <= 0)
            break; // the server went away without a display
        number.append(bytes, static_cast<size_t>(got));
        // A read may deliver only part of the number: "1" could be the start of "12\n", so only
        // the newline marks it as complete.
        ended = number.find('\n') != std::string::npos;
    }
    close(readyPipe[0]);
    // The child may still be running here, so it is stopped and reaped before the failure is
    // returned.
    if (!ended || number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
        return base::Failure{base::E_FAIL};
    }
    number.resize(number.find('\n'));
    return std::unique_ptr<XvfbServer>(new XvfbServer(*pid, ":" + number));
}

// The wait follows the signal, so the server has exited by the time the destructor returns.
XvfbServer::~XvfbServer() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

std::unique_ptr<XvfbServer> StartDisplayForSdl(int width, int height) {
    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(width, height);
    if (!server.Ok())
        return nullptr;
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return std::move(*server);
}

base::Result<XScreenshot> ReadXwd(const std::vector<uint8_t>& bytes) {
    constexpr size_t kHeaderWords = 25;
    // The 25 header words read below take 100 bytes; a shorter input is refused before any of them
    // is touched.
    if (bytes.size() < kHeaderWords * 4)
        return base::Failure{base::E_FAIL};
    uint32_t word[kHeaderWords];
    for (size_t index = 0; index < kHeaderWords; ++index)
        word[index] = BigEndian32(bytes.data() + index * 4);
    const uint64_t headerSize = word[0];
    const uint32_t version = word[1], format = word[2], width = word[4], height = word[5];
    const uint32_t byteOrder = word[7], bitsPerPixel = word[11], bytesPerLine = word[12];
    const uint32_t visualClass = word[13], redMask = word[14], greenMask = word[15], blueMask = word[16];
    const uint64_t colours = word[19];
    constexpr uint32_t kZPixmap = 2, kTrueColor = 4, kDirectColor = 5;
    if (version != 7 || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
        (visualClass != kTrueColor && visualClass != kDirectColor) || width == 0 || height == 0 ||
        width > 16384 || height > 16384 || bytesPerLine < uint64_t{width} * (bitsPerPixel / 8))
        return base::Failure{base::E_FAIL};
    // The pixels follow the header and a colour table of 12 bytes an entry. The sum is done in 64
    // bits, so large header values cannot wrap round to a small offset.
    const uint64_t dataStart = headerSize + colours * 12;
    const uint64_t dataSize = uint64_t{bytesPerLine} * height;
    // dataStart is compared first, which keeps the subtraction from going below zero.
    if (headerSize < kHeaderWords * 4 || dataStart > bytes.size() || dataSize > bytes.size() - dataStart)
        return base::Failure{base::E_FAIL};
    XScreenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    const size_t step = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are found by bytesPerLine, not by width, because a row may carry padding after its
        // last pixel.
        const uint8_t* row = bytes.data() + dataStart + uint64_t{y} * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* at = row + size_t{x} * step;
            uint32_t value = 0;
            // With byteOrder 0, the bytes 33 22 11 00 (hex) give 0x00112233, and a red mask of
            // 0xFF0000 then yields 0x11.
            for (size_t index = 0; index < step; ++index) {
                size_t shift =
                    byteOrder == 0 ? index * 8 : (step - 1 - index) * 8; // 0: least significant first
                value |= uint32_t{at[index]} << shift;
            }
            shot.pixels[size_t{y} * width + x] = (uint32_t{Channel(value, redMask)} << 16) |
                                                 (uint32_t{Channel(value, greenMask)} << 8) |
                                                 Channel(value, blueMask);
        }
    }
    return shot;
}

base::Result<XScreenshot> CaptureRootWindow(const std::string& display) {
    // The process id keeps test processes running side by side from sharing a file. Captures
    // within one process reuse the name, so they must not overlap.
    std::string path =
        (std::filesystem::temp_directory_path() / ("user_x11_root_" + std::to_string(getpid()) + ".xwd"))
            .string();
    base::Result<pid_t> pid = Spawn({"xwd", "-root", "-silent", "-display", display, "-out", path});
    if (!pid.Ok())
        return base::Failure{pid.Error()};
    int status = 0;
    if (waitpid(*pid, &status, 0) != *pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::filesystem::remove(path);
        return base::Failure{base::E_FAIL};
    }
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which ReadXwd refuses as too short.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    std::filesystem::remove(path);
    return ReadXwd(bytes);
}

base::Result<XScreenshot> WaitForScreen(const std::string& display, const std::function<void()>& step,
                                        const std::function<bool(const XScreenshot&)>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kDisplayWaitBound;
    for (;;) {
        step();
        base::Result<XScreenshot> shot = CaptureRootWindow(display);
        // The condition is tested before the deadline, so a step and one capture happen even when
        // time is short. A failed capture ends the wait at once.
        if (!shot.Ok() || ready(*shot) || std::chrono::steady_clock::now() >= deadline)
            return shot;
    }
}

} // namespace user::testing
