#pragma once
// An engine for tests: its own off-screen surface of the given size, margins 0 (unless a test
// sets them), the fake metrics face installed, and the calls tests make most often.

#include "hypertext/engine/support/test_documents.h"
#include "hypertext/engine/text_engine.h"
#include "support/gdi/fake_metrics_font.h"

#include <memory>
#include <string>

namespace hypertext_test {

class TestEngine {
public:
    explicit TestEngine(int32_t width = 200, int32_t height = 100,
                        hypertext::EngineOptions options = hypertext::EngineOptions{});

    hypertext::TextEngine& operator*() { return *m_engine; }
    hypertext::TextEngine* operator->() { return m_engine.get(); }
    const hypertext::TextEngine& operator*() const { return *m_engine; }

    // Installs a document; answers the formatted flag (false on any failure).
    bool Load(const DocumentBuilder& builder);
    // The margins, then the document laid out again.
    void SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom);

private:
    gdi_support::ScopedFakeMetricsFont m_font;
    std::unique_ptr<hypertext::TextEngine> m_engine;
};

// The text of a line's pieces, one string per piece.
std::string LineText(const hypertext::TextEngine& engine, int32_t line);

// The layout as text, one line per laid-out line:
//   0 text 0-3 w24 h16 d4 g0/0 e0 | "abc"@0 "x"@40f1c2
//   5 slice 4 x10 w40 h16 g24/0 | frame0 row0/20
// (fN and cN only when not 0).
std::string DumpLayout(const hypertext::TextEngine& engine);

} // namespace hypertext_test
