#pragma once
// Files and commands for the print tests: a scratch folder that is removed afterwards, whole
// files, and poppler's readers run on a PDF.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace print_test {

// A new folder under the system's temporary folder, removed with all it holds when this goes.
// Its path is short, so sockets can be made in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);
std::vector<std::string> FolderEntries(const std::string& path);

// The standard output of a program run with these arguments (no shell), or nothing when it
// could not run or did not exit with 0.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments);

// pdfinfo's "Name: value" lines as a value for a name ("Pages", "Title", "Page size").
std::optional<std::string> PdfInfoField(const std::string& pdf, const std::string& name);
std::optional<std::string> PdfText(const std::string& pdf);

// Page `page` (from 1) of a PDF as pdftoppm draws it at dpi pixels per inch, without smoothing.
struct PageImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
std::optional<PageImage> RenderPdfPage(const std::string& pdf, int page, int dpi);

// Where pdftotext finds the words of a PDF, in points from the top-left of their page.
struct WordBox {
    std::string word;
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::optional<std::vector<WordBox>> PdfWords(const std::string& pdf);

// An environment variable set (or unset, for nothing) for the lifetime of this object.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace print_test
