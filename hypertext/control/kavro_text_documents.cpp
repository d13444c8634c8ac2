// The text control's documents: bundles, RTF and plain text from handles, bytes, strings, files
// and URLs, what every load does afterwards, reading the text back, and the loads' notices.

#include "hypertext/control/kavro_text.h"

#include "controls/frame_entry/frame_entry.h"
#include "hypertext/bundle/bundle_reader.h"
#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/engine/twips.h"
#include "hypertext/rtf/rtf_reader.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"

#include <cstring>

namespace hypertext {
namespace {

// The shortest string RichText reads as RTF.
constexpr size_t kMinRichTextLength = 5;

// Only a view over the string's storage: the string has to outlive the span. PutTextProperty keeps
// its converted copy alive until InstallPlainText has returned.
std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The bytes a block handed over with a length holds: the block and its size, or 4013 when it is
// smaller than the length or cannot be locked.
base::Result<base::GlobalBlock> CheckedDocumentBlock(base::HGLOBAL handle, int32_t length) {
    // Takes the handle over at once, so the failure path has to release it explicitly or the
    // destructor would free the caller's block.
    base::GlobalBlock block(handle);
    base::GlobalLockGuard lock(block.Get());
    // A block may be larger than the stated length, since GlobalAlloc can round sizes up; only a
    // smaller one is refused. A length of 500 passes with a block of 512 and fails with one of
    // 480.
    if (!lock || lock.Size() < static_cast<size_t>(length)) {
        // Not ours to free: a block the reader could not take stays the caller's.
        (void)block.Release();
        return base::Failure{kErrInvalidHandle};
    }
    return block;
}

// Brings the reader's codes into the control's own range: out of memory becomes 4008, anything
// else 4004.
base::HRESULT ReaderFailure(base::Code code) {
    return code == imaging::ErrOutOfMemory ? kErrOutOfMemory : kErrRtfParse;
}

} // namespace

// Serves InstallPlainText and the RTF case without a font table. With no font set on the control,
// the defaults of PlainTextFont apply.
PlainTextFont CKavroText::FontForPlainText() const {
    if (!m_font)
        return PlainTextFont{};
    return PlainTextFontOf(m_font->Font().Description(), DeviceDpiY(gdi::HDC()));
}

// Reports nothing itself: it returns a bare code that the three installers pass to Report. Only
// out of memory is translated, to 4008; other engine errors go through unchanged. On failure the
// link sequence is left as it was.
base::HRESULT CKavroText::InstallDocument(Document document) {
    base::Result<bool> installed = m_engine->SetDocument(std::move(document));
    if (!installed)
        return installed.Error() == imaging::ErrOutOfMemory ? kErrOutOfMemory : installed.Error();
    // The document's links replaced the previous document's.
    EndLinkSequence();
    return base::S_OK;
}

// Last step of every successful installer. It relies on the new document already being in the
// engine, because the line count is read from there. `withOptions` is true only when InstallBundle
// has written a bundle's options to the engine.
void CKavroText::AfterLoad(bool withOptions) {
    FireFormatted();
    SyncedView().AfterLoad();
    // The current line becomes the first one, 0, or -1 when there is none. The layout is asked
    // only once the text is formatted.
    m_currentLine = m_engine->Formatted() && m_engine->Layout().LineCount() > 0 ? 0 : -1;
    if (!withOptions)
        return;
    // The bundle's options changed the engine's colours and shadow: the stored values follow, as
    // the COLORREFs the bundle gave.
    const EngineSettings& settings = m_engine->Settings();
    m_backColor = static_cast<int32_t>(m_engine->BackColor());
    m_textColor = static_cast<int32_t>(settings.textColor);
    // -1 is the Automation form of true, so the flag is stored as -1 or 0 and not as 1 or 0.
    m_shadowText = settings.shadowText ? -1 : 0;
    m_shadowColor = static_cast<int32_t>(settings.shadowColor);
    m_shadowDepth = static_cast<int16_t>(settings.shadowDepth);
}

// Checks the block's layout under a lock, then gives the block to the reader, applies the options
// and installs the document. `length` is the caller's claim and is cut to the size of the block.
base::HRESULT CKavroText::InstallBundle(base::GlobalBlock block, size_t length, bool keepRefused) {
    // Starts out as a failure, so a block that cannot be locked is reported as 4009 just like a
    // malformed one.
    base::Result<BundleLayout> layout = base::Failure{kErrInvalidBundle};
    {
        // The inner scope ends the lock before the block is released to the caller or moved into
        // ReadBundle.
        base::GlobalLockGuard lock(block.Get());
        if (lock)
            layout = CheckBundle(std::span<const uint8_t>(lock.Bytes(), std::min(length, lock.Size())));
    }
    if (!layout) {
        // LoadBundleHandle leaves a refused block with its caller; every other load frees it.
        if (keepRefused)
            (void)block.Release();
        return Report(layout.Error());
    }
    // Ownership passes to the reader here, so `keepRefused` covers only blocks that CheckBundle
    // turned down.
    base::Result<LoadedBundle> read = ReadBundle(std::move(block), *layout);
    if (!read)
        return Report(read.Error());
    // Both are needed: the control must accept bundle options and this bundle must carry some.
    // Otherwise the engine's present colours and shadow stay, and AfterLoad leaves the stored
    // values alone.
    bool applied = m_useBundleOptions && read->options.has_value();
    if (applied) {
        EngineSettings& settings = m_engine->Settings();
        m_engine->SetBackColor(read->options->backColor);
        settings.textColor = read->options->textColor;
        settings.shadowText = read->options->shadowText != 0;
        settings.shadowColor = read->options->shadowColor;
    }
    if (base::HRESULT installed = InstallDocument(std::move(read->document)); base::Failed(installed))
        return Report(installed);
    AfterLoad(applied);
    return base::S_OK;
}

// `fontFromControl` is true only for PutRichText; handles and loaded files pass false and keep
// whatever fonts the reader produced. The block is moved into the reader, so the caller does not
// get it back, even after a parse error.
base::HRESULT CKavroText::InstallRtf(base::GlobalBlock block, size_t length, bool fontFromControl) {
    base::Result<RtfDocument> read = ReadRtf(std::move(block), length, kRtfDefaultPointSize);
    if (!read)
        return Report(ReaderFailure(read.Error()));
    Document& document = read->document;
    if (fontFromControl && !read->hasFontTable) {
        // A document without a font table is shown in the control's font: its one font record.
        PlainTextFont font = FontForPlainText();
        // Zeroed first: strncpy writes at most one byte less than the field holds, so the last
        // byte stays zero and a longer face name is cut but still terminated.
        FontRecord record{};
        std::strncpy(record.faceName, font.face.c_str(), sizeof record.faceName - 1);
        record.weight = font.weight;
        record.italic = font.italic ? 1 : 0;
        record.strikeOut = font.strikeOut ? 1 : 0;
        // The record has one byte for the size. Clamping turns 300 into 255, where a bare cast
        // would wrap it to 44.
        record.pointSize = static_cast<uint8_t>(std::clamp(font.pointSize, 0, 255));
        base::Result<imaging::GlobalPtr<FontRecord>> fonts = CopyToLockedBlock(
            SystemBlocks(), std::span<const FontRecord>(&record, 1), imaging::ErrOutOfMemory);
        if (!fonts)
            return Report(kErrOutOfMemory);
        // Table and count belong together: the document now owns a block with exactly one record.
        document.fonts = std::move(fonts).Value();
        document.fontCount = 1;
    }
    if (base::HRESULT installed = InstallDocument(std::move(document)); base::Failed(installed))
        return Report(installed);
    AfterLoad(false);
    return base::S_OK;
}

base::HRESULT CKavroText::InstallPlainText(std::span<const uint8_t> text) {
    // Tab stops and colours come from what the engine holds now, so they must be read before
    // InstallDocument replaces its content. Any failure to build the document is reported as out
    // of memory.
    base::Result<Document> document = MakePlainTextDocument(
        text, FontForPlainText(), m_engine->TabStopsTwips(), m_engine->Content().Colors());
    if (!document)
        return Report(kErrOutOfMemory);
    if (base::HRESULT installed = InstallDocument(std::move(document).Value()); base::Failed(installed))
        return Report(installed);
    AfterLoad(false);
    return base::S_OK;
}

base::HRESULT CKavroText::LoadDocumentHandle(com::DispatchCall& call, TextLoadKind kind) {
    // Automation passes the handle as a signed 32-bit number. Going through uint32_t keeps a value
    // with the top bit set from being sign-extended.
    auto handle = static_cast<base::HGLOBAL>(static_cast<uint32_t>(call.I4(0)));
    int32_t length = call.I4(1);
    // Nothing to load is no error: the document stays and no error is reported. The test also
    // makes the later casts of `length` to size_t sound.
    if (!handle || length <= 0)
        return base::S_FALSE;
    base::Result<base::GlobalBlock> block = CheckedDocumentBlock(handle, length);
    if (!block)
        return Report(block.Error());
    // The two kinds differ in ownership: a bundle that fails its check goes back to the caller,
    // while an RTF block is consumed whether or not it parses.
    if (kind == TextLoadKind::Bundle)
        return InstallBundle(std::move(block).Value(), static_cast<size_t>(length), true);
    return InstallRtf(std::move(block).Value(), static_cast<size_t>(length), false);
}

base::HRESULT CKavroText::LoadBundleHandle(com::DispatchCall& call) {
    return LoadDocumentHandle(call, TextLoadKind::Bundle);
}

base::HRESULT CKavroText::LoadRTFHandle(com::DispatchCall& call) {
    return LoadDocumentHandle(call, TextLoadKind::Rtf);
}

base::HRESULT CKavroText::LoadBundleBlob(com::DispatchCall& call) {
    const std::string& bytes = call.String(0);
    int32_t length = call.I4(1);
    if (bytes.empty() || length <= 0)
        return base::S_FALSE;
    // The stated length may be shorter than the string, in which case only that many leading bytes
    // are copied, but never longer, as memcpy would read past the end.
    if (static_cast<uint64_t>(length) > bytes.size())
        return Report(kErrInvalidHandle);
    // The allocation has no test of its own; a block that cannot be locked is reported as out of
    // memory just below.
    base::GlobalBlock copy = base::GlobalBlock::Allocate(static_cast<size_t>(length));
    {
        base::GlobalLockGuard lock(copy.Get());
        if (!lock)
            return Report(kErrOutOfMemory);
        std::memcpy(lock.Bytes(), bytes.data(), static_cast<size_t>(length));
    }
    // The copy is the control's: it is freed whatever becomes of it.
    return InstallBundle(std::move(copy), static_cast<size_t>(length), false);
}

base::HRESULT CKavroText::PutRichText(com::DispatchCall& call) {
    // The minimum counts converted bytes: three "é" are six bytes in UTF-8 but three in
    // Windows-1252, so they return S_FALSE and leave the document alone.
    std::string ansi = base::Windows1252FromUtf8(call.Value().AsString());
    if (ansi.size() < kMinRichTextLength)
        return base::S_FALSE;
    base::GlobalBlock block = base::GlobalBlock::Allocate(ansi.size());
    {
        base::GlobalLockGuard lock(block.Get());
        if (!lock)
            return Report(kErrOutOfMemory);
        std::memcpy(lock.Bytes(), ansi.data(), ansi.size());
    }
    // The only load that lets the control's font stand in for a missing font table.
    return InstallRtf(std::move(block), ansi.size(), true);
}

base::HRESULT CKavroText::GetTextProperty(com::DispatchCall& call) {
    // Unformatted text reads as an empty string with S_FALSE here, whereas GetText reports 4007.
    if (!m_engine->Formatted()) {
        call.SetResult(com::Variant::FromString(""));
        return base::S_FALSE;
    }
    // CopyText takes an inclusive end, hence the minus one: ten characters are 0 to 9.
    std::string text = m_engine->CopyText(0, m_engine->Content().TextLength() - 1);
    call.SetResult(com::Variant::FromString(base::Utf8FromWindows1252(text)));
    return base::S_OK;
}

base::HRESULT CKavroText::PutTextProperty(com::DispatchCall& call) {
    std::string ansi = base::Windows1252FromUtf8(call.Value().AsString());
    // Assigning an empty string does not empty the control; Clear does that.
    if (ansi.empty())
        return base::S_FALSE;
    return InstallPlainText(BytesOf(ansi));
}

base::HRESULT CKavroText::PutRTFFile(com::DispatchCall& call) {
    // The three file properties share kDocumentSlot, the slot AbortText aborts; only the kind
    // differs.
    return StartLoad(kDocumentSlot, TextLoadKind::Rtf, call.Value().AsString());
}

base::HRESULT CKavroText::PutBundleFile(com::DispatchCall& call) {
    return StartLoad(kDocumentSlot, TextLoadKind::Bundle, call.Value().AsString());
}

base::HRESULT CKavroText::PutTextFile(com::DispatchCall& call) {
    return StartLoad(kDocumentSlot, TextLoadKind::PlainText, call.Value().AsString());
}

base::HRESULT CKavroText::GetText(com::DispatchCall& call) {
    int32_t start = call.I4(0);
    int32_t end = call.I4(1);
    if (!m_engine->Formatted())
        return Report(kErrTextNotFormatted);
    // Both ends are inclusive. With ten characters, 0 to 9 is the whole text, 3 to 3 is one
    // character, and 0 to 10 is refused.
    if (start < 0 || end < start || end >= m_engine->Content().TextLength())
        return Report(kErrInvalidIndex);
    // An exception must not cross the COM boundary, so a failed allocation becomes error 4008.
    try {
        call.SetResult(com::Variant::FromString(base::Utf8FromWindows1252(m_engine->CopyText(start, end))));
    } catch (const std::bad_alloc&) {
        return Report(kErrOutOfMemory);
    }
    return base::S_OK;
}

base::HRESULT CKavroText::Clear(com::DispatchCall&) {
    m_engine->FreeDocument();
    // -1 means no line, the same value AfterLoad stores for a document without lines.
    m_currentLine = -1;
    Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

base::HRESULT CKavroText::Reformat(com::DispatchCall&) {
    if (!m_engine->Formatted())
        return Report(kErrTextNotFormatted);
    m_engine->ReformatText();
    FireFormatted();
    Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

base::HRESULT CKavroText::GetNumLines(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    // Before formatting there is no layout to count, so the answer is 0, not an error.
    call.SetResult(com::Variant::FromI4(m_engine->Formatted() ? m_engine->Layout().LineCount() : 0));
    return base::S_OK;
}

base::HRESULT CKavroText::GetNumChars(com::DispatchCall& call) {
    if (!RunMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_engine->Content().TextLength()));
    return base::S_OK;
}

// ---- Loads ----

base::HRESULT CKavroText::StartLoad(int32_t slot, TextLoadKind kind, const std::string& path) {
    base::HRESULT started = m_loads.StartAsyncLoad(slot, kind, path);
    // A rejected argument becomes 4000 in the control's own codes; other failures are reported
    // unchanged, and success codes pass through.
    if (started == base::E_INVALIDARG)
        return Report(kErrInvalidIndex);
    // Failures of the installing were reported when they happened.
    return base::Failed(started) ? Report(started) : started;
}

void CKavroText::TellBackdrop(uint32_t request) {
    (void)SendToBackdrop(request, 0);
}

void CKavroText::FireReadyStateChange() {
    FireEvent(kTextEventReadyStateChange);
}

void CKavroText::FireAsyncProgress(bool done, int32_t total, int32_t error, int16_t slot) {
    com::Variant arguments[] = {com::Variant::FromBool(done), com::Variant::FromI4(total),
                                com::Variant::FromI4(error), com::Variant::FromI2(slot)};
    FireEvent(kTextEventAsyncProgress, arguments);
}

// Sends loaded data into the same installers the handle and string loads use. `slot` matters only
// for images, since there is one document. No caller holds the block, so a refused bundle is
// freed.
base::HRESULT CKavroText::InstallLoad(int32_t slot, TextLoadKind kind, base::GlobalBlock data,
                                      uint32_t total) {
    switch (kind) {
    case TextLoadKind::Image:
        return DeliverFrameTo(slot, controls::FrameFromBlock(std::move(data)));
    case TextLoadKind::Rtf:
        return InstallRtf(std::move(data), total, false);
    case TextLoadKind::Bundle:
        return InstallBundle(std::move(data), total, false);
    case TextLoadKind::PlainText: {
        // The span points into the locked block, so the lock must last until InstallPlainText
        // returns. It is destroyed before `data` is, so the block is unlocked before it is freed.
        base::GlobalLockGuard lock(data.Get());
        std::span<const uint8_t> text =
            lock ? std::span<const uint8_t>(lock.Bytes(), std::min<size_t>(total, lock.Size()))
                 : std::span<const uint8_t>();
        return InstallPlainText(text);
    }
    }
    // Reached only by a kind outside the four cases: nothing is installed and the data is dropped.
    return base::S_OK;
}

} // namespace hypertext
