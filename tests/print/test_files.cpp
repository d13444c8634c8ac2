/*
 * Gives the tests temporary folders, whole-file reads and writes, environment variables that are
 * put back, and answers about PDFs from poppler's command line programs. The PDF functions go
 * through RunProgram, which returns what a program printed, and then take that text or image
 * apart. Failures come back as an empty optional, so a caller can tell them from empty output. The
 * folder and environment objects undo their work in their destructors.
 */
#include "test_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace print_test {

ScratchFolder::ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kp-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer. If it
    // fails, the path stays empty, which is how callers recognise it.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (!m_path.empty()) {
        std::error_code ignored;
        // The form with an error code does not throw for a file that cannot be removed, which
        // matters in a destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    // An empty file inserts nothing and marks the stream as failed, but the result is still an
    // empty string and not nullopt.
    content << file.rdbuf();
    return content.str();
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If the file could not be opened, this insertion does nothing and the stream stays failed, so
    // the result is false.
    file << content;
    return static_cast<bool>(file);
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting lets tests compare with a fixed list.
    // A folder that cannot be read gives an empty one.
    std::sort(names.begin(), names.end());
    return names;
}

// The first argument is looked up in PATH. The result is standard output alone, and a program that
// cannot be started, is killed or exits with anything but 0 gives nullopt, even if it had printed
// something.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (arguments.empty() || pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end has to be closed before reading, or the read would
    // never see the end of the output.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t count;
        // The output is drained before waitpid: a child that fills the pipe would block and never
        // exit.
        while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

std::optional<std::string> PdfInfoField(const std::string& pdf, const std::string& name) {
    std::optional<std::string> info = RunProgram({"pdfinfo", pdf});
    if (!info)
        return std::nullopt;
    std::istringstream lines(*info);
    std::string line;
    while (std::getline(lines, line)) {
        // The colon is part of the match and must follow the name at the start of the line, so
        // "Page" does not match "Pages:". For "Pages:   2" the value starts at the first non-blank
        // after the colon and is "2"; a field without a value gives an empty string.
        if (line.rfind(name + ":", 0) != 0)
            continue;
        size_t start = line.find_first_not_of(' ', name.size() + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return std::nullopt;
}

std::optional<std::string> PdfText(const std::string& pdf) {
    return RunProgram({"pdftotext", "-enc", "UTF-8", pdf, "-"});
}

std::optional<PageImage> RenderPdfPage(const std::string& pdf, int page, int dpi) {
    std::string number = std::to_string(page);
    // Without an output name pdftoppm writes to standard output. Smoothing is off for text and for
    // lines, so edges keep their plain colours.
    std::optional<std::string> ppm = RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-f", number, "-l",
                                                 number, "-aa", "no", "-aaVector", "no", "-singlefile", pdf});
    if (!ppm)
        return std::nullopt;
    // A binary pixmap: "P6", width, height and the largest value (255), then three bytes a pixel.
    std::istringstream header(*ppm);
    std::string magic;
    PageImage image;
    int largest = 0;
    if (!(header >> magic >> image.width >> image.height >> largest) || magic != "P6" || largest != 255 ||
        image.width <= 0 || image.height <= 0)
        return std::nullopt;
    // One white space byte separates the header from the pixels. For a 2 by 1 image, "P6", "2 1"
    // and "255" on lines of their own end at offset 10, so the pixels start at 11 and 17 bytes are
    // needed.
    size_t start = static_cast<size_t>(header.tellg()) + 1;
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (ppm->size() < start + 3 * count)
        return std::nullopt;
    image.pixels.resize(count);
    const auto* bytes = reinterpret_cast<const uint8_t*>(ppm->data() + start);
    // Red goes into the high byte: 0x12, 0x34, 0x56 become 0x123456. The unsigned type of bytes
    // keeps values from 0x80 up from turning negative.
    for (size_t i = 0; i < count; ++i)
        image.pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return image;
}

std::optional<std::vector<WordBox>> PdfWords(const std::string& pdf) {
    std::optional<std::string> html = RunProgram({"pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"});
    if (!html)
        return std::nullopt;
    // <page ...> opens each page; each word is
    //   <word xMin="72.000000" yMin="60.480000" xMax="98.640000" yMax="72.480000">Row</word>
    std::vector<WordBox> words;
    int page = 0;
    size_t at = 0;
    while ((at = html->find('<', at)) != std::string::npos) {
        if (html->compare(at, 6, "<page ") == 0) {
            // Words that follow belong to this page, and the first page is 1.
            ++page;
        } else if (html->compare(at, 6, "<word ") == 0) {
            size_t close = html->find('>', at);
            size_t end = html->find("</word>", close);
            // A word that is cut off ends the scan, and the words before it are kept.
            if (close == std::string::npos || end == std::string::npos)
                break;
            WordBox box;
            box.page = page;
            box.word = html->substr(close + 1, end - close - 1);
            std::istringstream attributes(html->substr(at + 6, close - at - 6));
            std::string attribute;
            while (attributes >> attribute) {
                size_t equals = attribute.find("=\"");
                if (equals == std::string::npos)
                    continue;
                // In xMin="72.000000" the equals sign is at 4, so the number starts at 6; strtod
                // stops at the closing quote.
                double value = std::strtod(attribute.c_str() + equals + 2, nullptr);
                std::string name = attribute.substr(0, equals);
                if (name == "xMin")
                    box.xMin = value;
                else if (name == "yMin")
                    box.yMin = value;
                else if (name == "xMax")
                    box.xMax = value;
                else if (name == "yMax")
                    box.yMax = value;
            }
            words.push_back(box);
        }
        // One step past this bracket is enough, since the next search skips to the following one.
        ++at;
    }
    return words;
}

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> value)
    : m_name(std::move(name)) {
    if (const char* previous = std::getenv(m_name.c_str()))
        m_previous = previous;
    if (value)
        setenv(m_name.c_str(), value->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

// A variable that was not set before is removed rather than left empty. Nested objects for one
// name work because the inner one goes first and restores the outer one's value.
ScopedEnvironment::~ScopedEnvironment() {
    if (m_previous)
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

} // namespace print_test
