// The text control's positions (top and bottom lines and characters, scrolling, the current line
// and character), find, printing and saving.

#include "hypertext/control/kavro_text.h"

#include "hypertext/bundle/bundle_file.h"
#include "hypertext/bundle/bundle_writer.h"
#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/find/link_search.h"
#include "hypertext/find/text_search.h"
#include "hypertext/layout/line_search.h"
#include "hypertext/print/print_range.h"
#include "platform/base/code_page.h"
#include "platform/base/path_resolver.h"

namespace hypertext {
namespace {

// What a failed save answers: the file could not be made or replaced, or a write fell short.
constexpr base::HRESULT kSaveRefused = base::Hr(0x80030103); // STG_E_CANTSAVE

} // namespace

// Callers take a negative answer as no line: LineVisible turns it into false and PutCurrentIndex
// into an error.
int32_t CKavroText::LineOfCharacter(int32_t character) const {
    return FindLineOfChar(m_engine->Layout(), character);
}

bool CKavroText::LineVisible(int32_t line) const {
    const TextLayout& layout = m_engine->Layout();
    return line >= 0 && layout.topLine >= 0 && line >= layout.topLine && line <= layout.bottomLine;
}

base::HRESULT CKavroText::GetTopLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_engine->Layout().topLine));
    return base::S_OK;
}

base::HRESULT CKavroText::PutTopLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    int32_t line = call.Value().AsI4();
    // An unformatted document or a line outside the layout leaves the view where it is. S_FALSE is
    // a success code, so the caller sees no error.
    if (!m_engine->Formatted() || !m_engine->Layout().ValidLine(line))
        return base::S_FALSE;
    SyncedView().SetTopLine(line);
    return base::S_OK;
}

base::HRESULT CKavroText::GetBottomLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_engine->Layout().bottomLine));
    return base::S_OK;
}

base::HRESULT CKavroText::PutBottomLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    int32_t line = call.Value().AsI4();
    if (!m_engine->Formatted() || !m_engine->Layout().ValidLine(line))
        return base::S_FALSE;
    SyncedView().SetBottomLine(line);
    return base::S_OK;
}

base::HRESULT CKavroText::GetTopIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    // The index of the top line's first character, or -1 while nothing is formatted and there is
    // no line to ask about.
    int32_t first = m_engine->Formatted() ? m_engine->LineFirstCharacter(m_engine->Layout().topLine) : -1;
    call.SetResult(com::Variant::FromI4(first));
    return base::S_OK;
}

base::HRESULT CKavroText::PutTopIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    int32_t character = call.Value().AsI4();
    // The index has to name an existing character: in a text of 100 characters 99 is taken and 100
    // is ignored. An ignored index answers S_OK, unlike an ignored line in PutTopLine.
    if (m_engine->Formatted() && character >= 0 && character < m_engine->Content().TextLength())
        SyncedView().SetTopIndex(character);
    return base::S_OK;
}

base::HRESULT CKavroText::GetBottomIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    // Counterpart of GetTopIndex at the other end of the window: the last character of the bottom
    // line, or -1 without a layout.
    int32_t last = m_engine->Formatted() ? m_engine->LineLastCharacter(m_engine->Layout().bottomLine) : -1;
    call.SetResult(com::Variant::FromI4(last));
    return base::S_OK;
}

base::HRESULT CKavroText::PutBottomIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    int32_t character = call.Value().AsI4();
    // The same limits as in PutTopIndex; the view places the line of the character at the bottom
    // instead.
    if (m_engine->Formatted() && character >= 0 && character < m_engine->Content().TextLength())
        SyncedView().SetBottomIndex(character);
    return base::S_OK;
}

// The argument goes to the view as it is, and the caller gets the number the view answers.
base::HRESULT CKavroText::Scroll(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(SyncedView().Scroll(call.I4(0))));
    return base::S_OK;
}

// The current line is a cursor for the caller, separate from the scroll position. PutCurrentLine,
// PutCurrentIndex and a successful FindText move it without scrolling the view.
base::HRESULT CKavroText::GetCurrentLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_currentLine));
    return base::S_OK;
}

base::HRESULT CKavroText::PutCurrentLine(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    int32_t line = call.Value().AsI4();
    // A line outside the layout is ignored and the old one kept. Moving the line changes neither
    // m_currentIndex nor m_found.
    if (m_engine->Formatted() && m_engine->Layout().ValidLine(line))
        m_currentLine = line;
    return base::S_OK;
}

base::HRESULT CKavroText::GetLineStartIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    const TextLayout& layout = m_engine->Layout();
    // ValidLine has to come first, as it guards the index into layout.lines. A line that holds no
    // text has no first character, so the answer is -1.
    bool text = layout.ValidLine(m_currentLine) && layout.lines[static_cast<size_t>(m_currentLine)].IsText();
    call.SetResult(com::Variant::FromI4(text ? m_engine->LineFirstCharacter(m_currentLine) : -1));
    return base::S_OK;
}

base::HRESULT CKavroText::GetLineEndIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    const TextLayout& layout = m_engine->Layout();
    // The same guard as in GetLineStartIndex, so start and end are both -1 for the same lines.
    bool text = layout.ValidLine(m_currentLine) && layout.lines[static_cast<size_t>(m_currentLine)].IsText();
    call.SetResult(com::Variant::FromI4(text ? m_engine->LineLastCharacter(m_currentLine) : -1));
    return base::S_OK;
}

base::HRESULT CKavroText::GetCurrentIndex(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_currentIndex));
    return base::S_OK;
}

base::HRESULT CKavroText::PutCurrentIndex(com::DispatchCall& call) {
    int32_t character = call.Value().AsI4();
    // Every way to fail is folded into -1: no layout, an index outside the text, or a character
    // for which no line is found.
    int32_t line = m_engine->Formatted() && character >= 0 && character < m_engine->Content().TextLength()
                       ? LineOfCharacter(character)
                       : -1;
    if (line < 0)
        return Report(kErrInvalidCurrentIndex);
    // Nothing is stored before the test above, so a refused index leaves the old position and the
    // old found range.
    m_currentIndex = character;
    m_currentLine = line;
    // The found range becomes that of the whole line: for index 150 in a line from 120 to 180,
    // FoundStart gives 120 and FoundEnd 180. The user ID and link type in m_found are not touched.
    m_found.start = m_engine->LineFirstCharacter(line);
    m_found.end = m_engine->LineLastCharacter(line);
    return base::S_OK;
}

// ---- Find ----

base::HRESULT CKavroText::FindText(com::DispatchCall& call) {
    // The document text is Windows-1252, one byte a character, so the pattern has to be converted
    // before bytes are compared. An e with acute accent is two bytes in UTF-8 but one in the text.
    // One byte a character also makes the byte offsets of a match valid character indexes.
    std::string pattern = base::Windows1252FromUtf8(call.String(3));
    std::string_view text = m_engine->Content().Text();
    m_found = hypertext::FindText(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
        m_engine->Formatted() ? Formatted::Yes : Formatted::No, call.I4(0), call.I4(1),
        call.Bool(2) ? MatchCase::Yes : MatchCase::No, m_wordSearchOnly ? WholeWords::Yes : WholeWords::No,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size()));
    // A match moves the current line to the line it starts in; m_currentIndex stays. A negative
    // start means no match and leaves the current line alone.
    if (m_found.start >= 0) {
        int32_t line = LineOfCharacter(m_found.start);
        if (line >= 0)
            m_currentLine = line;
    }
    call.SetResult(com::Variant::FromI4(m_found.start));
    return base::S_OK;
}

base::HRESULT CKavroText::FindUserID(com::DispatchCall& call) {
    // Cleared before the search, so both an error and a miss leave no earlier values behind.
    m_found = FoundValues{};
    // Two levels of answer: a failed result is an error to report, while a result holding no value
    // is a search that found nothing and returns False.
    base::Result<std::optional<FoundValues>> found =
        hypertext::FindUserID(m_engine->Links().Records(), call.I2(0), call.I4(1), call.I4(2), call.I4(3));
    if (!found)
        return Report(found.Error());
    if (*found)
        m_found = **found;
    call.SetResult(com::Variant::FromBool(found->has_value()));
    return base::S_OK;
}

// The Found getters give whatever wrote m_found last: a text or user ID search, a step of the link
// walk, or a put of CurrentIndex. They have to be read before the next such call.
base::HRESULT CKavroText::GetFoundStart(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_found.start));
    return base::S_OK;
}

base::HRESULT CKavroText::GetFoundEnd(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_found.end));
    return base::S_OK;
}

base::HRESULT CKavroText::GetFoundUserID(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_found.userId));
    return base::S_OK;
}

base::HRESULT CKavroText::GetFoundLinkType(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_found.linkType));
    return base::S_OK;
}

// ---- Print and save ----

base::HRESULT CKavroText::PrintDoc(com::DispatchCall&) {
    // Printing never fails in the caller's eyes: a job that could not be printed prints nothing.
    if (m_engine->Formatted())
        (void)PrintRange(*m_engine, 0, m_engine->Content().TextLength() - 1, *m_printer);
    return base::S_OK;
}

// The end is the index of the last character to print, as PrintDoc's TextLength() - 1 shows. The
// result is dropped here too, so a job that fails still answers S_OK.
base::HRESULT CKavroText::PrintPartDoc(com::DispatchCall& call) {
    (void)PrintRange(*m_engine, call.I4(0), call.I4(1), *m_printer);
    return base::S_OK;
}

// Both saves come through here. Without a formatted document, without a name, or inside a web page
// nothing is written and the answer is S_OK, so success does not prove that a file exists.
// m_inWebPage is set in OnClientSiteChanged.
base::HRESULT CKavroText::WriteFile(const std::string& name, bool bundle) {
    if (!m_engine->Formatted() || name.empty() || m_inWebPage)
        return base::S_OK;
    // Resolved before anything is gathered, so a bad path fails without touching a file.
    base::Result<std::string> path = base::ResolvePath(name);
    if (!path)
        return Report(kSaveRefused);
    base::Result<void> written;
    const DocumentContent& content = m_engine->Content();
    // A view of the engine's text, not a copy: the content must not change until the write is
    // over.
    std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(content.Text().data()),
                                  content.Text().size());
    if (bundle) {
        BundleDescription description;
        description.text = text;
        description.runs = content.Runs();
        description.paragraphs = content.ParagraphsTwips();
        description.links = m_engine->Links().Records();
        // The records as the document gave them, so a save at any FontScale keeps the sizes.
        std::vector<FontRecord> fonts = BuildFontTable(content.FontRecords());
        // The table is a local of this block, so it is still there when WriteBundleFile runs.
        description.fonts = fonts;
        description.colorTable = content.Colors();
        // The colours come from the engine's settings, not from m_linkStyles, so the file gets
        // what the engine is using.
        for (int32_t type = 0; type < kBundleLinkTypes; ++type) {
            const LinkStyle& style = m_engine->Settings().linkStyles[static_cast<size_t>(type)];
            description.linkColors[static_cast<size_t>(type)] =
                LinkColors{style.light, style.fill, style.shadow};
        }
        const Margins& margins = m_engine->Settings().margins;
        // Only the left and right margins go into the file, cut to 16 bits, so 65535 is the
        // largest that survives.
        description.margins =
            BundleMargins{static_cast<uint16_t>(margins.left), static_cast<uint16_t>(margins.right)};
        const EngineSettings& settings = m_engine->Settings();
        // The back colour is asked of the engine, while the other options come from its settings.
        // The shadow switch is stored as 1 or 0.
        description.options = BundleOptions{settings.textColor, m_engine->BackColor(), settings.shadowColor,
                                            static_cast<uint16_t>(settings.shadowText ? 1 : 0),
                                            static_cast<int16_t>(settings.shadowDepth)};
        written = WriteBundleFile(description, *path);
    } else {
        // The plain text goes through a sink that is committed only once the write has succeeded;
        // after a failed write the sink is dropped uncommitted.
        base::Result<std::unique_ptr<BundleFileSink>> sink = BundleFileSink::Create(*path);
        if (!sink)
            return Report(kSaveRefused);
        written = (*sink)->Write(text);
        if (written)
            written = (*sink)->Commit();
    }
    // Both branches meet here. A write fault keeps its own code; any other failure is reported as
    // kSaveRefused.
    if (!written)
        return Report(written.Error() == kBundleWriteFault ? written.Error() : kSaveRefused);
    return base::S_OK;
}

base::HRESULT CKavroText::SaveBundleFile(com::DispatchCall& call) {
    return WriteFile(call.String(0), true);
}

// Writes the text bytes as the engine holds them, in Windows-1252 and without fonts, colours or
// links.
base::HRESULT CKavroText::SaveTextFile(com::DispatchCall& call) {
    return WriteFile(call.String(0), false);
}

base::HRESULT CKavroText::About(com::DispatchCall&) {
    return ShowAbout();
}

} // namespace hypertext
