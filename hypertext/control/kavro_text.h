#pragma once
// KavroText (class CKavroText): the hypertext control. A windowed control of the control
// framework that owns a TextEngine, the view over it (paint anchor and internal scroll bar) and
// the load slots, answers IKavroText late-bound, fires _KavroText, and joins a backdrop as a child
// of the talk channel.
//
// Properties keep two values: the stored one (what the get answers and what is persisted) and the
// engine's working one (pixels, translated colours). A put checks its range in run mode only,
// stores in both modes, and in run mode updates the engine (and repaints where the property
// shows); in design mode it marks the control dirty and announces the change. A change of the
// container's UserMode to run mode gives the engine every stored value.
//
// The control holds its backdrop by counted reference and the backdrop keeps the control without
// one (controls/talk/talk_interfaces.h); the control's detach (516) is where the two part: when
// the site goes, or in the destructor when it never went.
//
// Interface thread only.

#include "controls/error_reporting/report_error.h"
#include "controls/frame_entry/frame_entry.h"
#include "controls/talk/talk_interfaces.h"
#include "hypertext/control/kavro_text_ids.h"
#include "hypertext/engine/text_engine.h"
#include "hypertext/find/found_values.h"
#include "hypertext/loader/plain_text.h"
#include "hypertext/loader/text_loads.h"
#include "hypertext/paint/text_view.h"
#include "hypertext/print/printer_access.h"
#include "platform/com/class_ids.h"
#include "platform/com/control/control_base.h"
#include "platform/com/module.h"
#include "platform/com/stock_font.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hypertext {

class IKavroText : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = com::kIidKavroText;

protected:
    ~IKavroText() = default;
};

// The web browser's application service: a container that offers it hosts the control in a web
// page, where saving files is not allowed.
constexpr com::Guid kSidWebBrowserApp =
    com::MakeGuid(0x0002DF05, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// The colours and look of one link type as the properties store them (OLE colours).
struct StoredLinkStyle {
    int32_t light = 0xC0C0C0;
    int32_t fill = 0x808080;
    int32_t shadow = 0x404040;
    int16_t displayType = 1;
    int16_t active = -1;
};

class CKavroText final : public com::Control<controls::IKavroTalk, com::DispatchOf<IKavroText, CKavroText>>,
                         private TextViewHost,
                         private TextLoadHost {
public:
    explicit CKavroText(com::Module* module);
    ~CKavroText() override;

    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    // IKavroTalk: the backdrop's requests and the loads' notices.
    base::HRESULT CallControl(uint32_t request, uintptr_t data) override;

    // The printer PrintDoc and PrintPartDoc print on (the machine's default unless a test sets
    // another); not owned.
    void SetPrinter(PrinterAccess& printer) { m_printer = &printer; }

    // For tests.
    TextEngine& Engine() { return *m_engine; }
    const TextView& View() const { return m_view; }
    const TextLoads& Loads() const { return m_loads; }
    bool Registered() const { return m_self != nullptr; }
    bool InWebPage() const { return m_inWebPage; }
    user::HWND ScrollBarWindow() const { return m_scrollBar; }

    // ---- Members with handlers of their own (the plain ones are described in the member table) ----
    // Appearance.
    base::HRESULT GetFont(com::DispatchCall& call);
    base::HRESULT PutFont(com::DispatchCall& call);
    base::HRESULT GetWindowHandle(com::DispatchCall& call);
    base::HRESULT GetReadyState(com::DispatchCall& call);
    base::HRESULT GetUpdates(com::DispatchCall& call);
    base::HRESULT GetAltTextColor(com::DispatchCall& call);
    base::HRESULT PutAltTextColor(com::DispatchCall& call);
    base::HRESULT InitAltColorTable(com::DispatchCall& call);
    base::HRESULT PutUpdates(com::DispatchCall& call);
    base::HRESULT GetScrollbarWidth(com::DispatchCall& call);
    base::HRESULT PutMaxFrames(com::DispatchCall& call);
    base::HRESULT GetTabPosition(com::DispatchCall& call);
    base::HRESULT PutTabPosition(com::DispatchCall& call);
    base::HRESULT PutFontScale(com::DispatchCall& call);
    // Links.
    base::HRESULT PutLinkType(com::DispatchCall& call);
    base::HRESULT GetLinkLightColor(com::DispatchCall& call);
    base::HRESULT PutLinkLightColor(com::DispatchCall& call);
    base::HRESULT GetLinkShadowColor(com::DispatchCall& call);
    base::HRESULT PutLinkShadowColor(com::DispatchCall& call);
    base::HRESULT GetLinkFillColor(com::DispatchCall& call);
    base::HRESULT PutLinkFillColor(com::DispatchCall& call);
    base::HRESULT GetLinkDisplayType(com::DispatchCall& call);
    base::HRESULT PutLinkDisplayType(com::DispatchCall& call);
    base::HRESULT GetLinkActive(com::DispatchCall& call);
    base::HRESULT PutLinkActive(com::DispatchCall& call);
    base::HRESULT SetLinkActive(com::DispatchCall& call);
    base::HRESULT AddLink(com::DispatchCall& call);
    base::HRESULT GetFirstLink(com::DispatchCall& call);
    base::HRESULT GetNextLink(com::DispatchCall& call);
    base::HRESULT DeleteLinks(com::DispatchCall& call);
    base::HRESULT DeleteLinkRange(com::DispatchCall& call);
    base::HRESULT HighlightLine(com::DispatchCall& call);
    // Frames and pictures.
    base::HRESULT InsertFrame(com::DispatchCall& call);
    base::HRESULT DeleteFrames(com::DispatchCall& call);
    base::HRESULT LoadFrameHandle(com::DispatchCall& call);
    base::HRESULT LoadFrameFile(com::DispatchCall& call);
    base::HRESULT PutFrameFile(com::DispatchCall& call);
    base::HRESULT LoadFrameBlob(com::DispatchCall& call);
    base::HRESULT PutPicture(com::DispatchCall& call);
    base::HRESULT PutBackdropPicture(com::DispatchCall& call);
    base::HRESULT PutBackdropFile(com::DispatchCall& call);
    base::HRESULT ClearBackdrop(com::DispatchCall& call);
    base::HRESULT AbortFrame(com::DispatchCall& call);
    base::HRESULT AbortText(com::DispatchCall& call);
    base::HRESULT Abort(com::DispatchCall& call);
    // Documents and text.
    base::HRESULT LoadBundleHandle(com::DispatchCall& call);
    base::HRESULT LoadRTFHandle(com::DispatchCall& call);
    base::HRESULT LoadBundleBlob(com::DispatchCall& call);
    base::HRESULT PutRichText(com::DispatchCall& call);
    base::HRESULT GetTextProperty(com::DispatchCall& call);
    base::HRESULT PutTextProperty(com::DispatchCall& call);
    base::HRESULT PutRTFFile(com::DispatchCall& call);
    base::HRESULT PutBundleFile(com::DispatchCall& call);
    base::HRESULT PutTextFile(com::DispatchCall& call);
    base::HRESULT GetText(com::DispatchCall& call);
    base::HRESULT Clear(com::DispatchCall& call);
    base::HRESULT Reformat(com::DispatchCall& call);
    base::HRESULT GetNumLines(com::DispatchCall& call);
    base::HRESULT GetNumChars(com::DispatchCall& call);
    // Positions.
    base::HRESULT GetTopLine(com::DispatchCall& call);
    base::HRESULT PutTopLine(com::DispatchCall& call);
    base::HRESULT GetBottomLine(com::DispatchCall& call);
    base::HRESULT PutBottomLine(com::DispatchCall& call);
    base::HRESULT GetTopIndex(com::DispatchCall& call);
    base::HRESULT PutTopIndex(com::DispatchCall& call);
    base::HRESULT GetBottomIndex(com::DispatchCall& call);
    base::HRESULT PutBottomIndex(com::DispatchCall& call);
    base::HRESULT Scroll(com::DispatchCall& call);
    base::HRESULT GetCurrentLine(com::DispatchCall& call);
    base::HRESULT PutCurrentLine(com::DispatchCall& call);
    base::HRESULT GetLineStartIndex(com::DispatchCall& call);
    base::HRESULT GetLineEndIndex(com::DispatchCall& call);
    base::HRESULT GetCurrentIndex(com::DispatchCall& call);
    base::HRESULT PutCurrentIndex(com::DispatchCall& call);
    // Find, print, save.
    base::HRESULT FindText(com::DispatchCall& call);
    base::HRESULT FindUserID(com::DispatchCall& call);
    base::HRESULT GetFoundStart(com::DispatchCall& call);
    base::HRESULT GetFoundEnd(com::DispatchCall& call);
    base::HRESULT GetFoundUserID(com::DispatchCall& call);
    base::HRESULT GetFoundLinkType(com::DispatchCall& call);
    base::HRESULT PrintDoc(com::DispatchCall& call);
    base::HRESULT PrintPartDoc(com::DispatchCall& call);
    base::HRESULT SaveBundleFile(com::DispatchCall& call);
    base::HRESULT SaveTextFile(com::DispatchCall& call);
    base::HRESULT About(com::DispatchCall& call);

    // The message handlers (reached through the message map).
    user::LRESULT OnCreate(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnEraseBackground(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnShowWindow(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnMove(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnWindowPosChanging(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnVerticalScroll(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnLeftDown(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnLeftUp(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnOtherDown(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnOtherUp(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnDoubleClick(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnMouseMove(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnCancelMode(user::UINT, user::WPARAM, user::LPARAM, bool&);
    user::LRESULT OnGetControlUnknown(user::UINT, user::WPARAM, user::LPARAM, bool&);

protected:
    void OnClientSiteChanged(com::IOleClientSite* site) override;
    void OnObjectRectsChanged(const com::Rect& previous) override;
    void OnAmbientChanged(com::DispId dispid) override;
    void OnDraw(user::HDC dc, const user::RECT& bounds) override;
    std::span<const com::MessageRoute> MessageRoutes() const override;
    base::HRESULT ReportPropertyError(base::HRESULT code) const override { return Report(code); }
    base::Result<void> LoadMoreFromStream(com::IStream& stream) override;
    base::Result<void> SaveMoreToStream(com::IStream& stream) override;
    uint64_t MoreStreamSize() override;
    base::Result<void> LoadMoreFromBag(com::IPropertyBag& bag, com::IErrorLog* log) override;
    base::Result<void> SaveMoreToBag(com::IPropertyBag& bag) override;

private:
    friend struct KavroTextTable;

    base::HRESULT Report(base::HRESULT code) const { return m_errors.Report(code); }
    bool RunMode() const { return UserMode(); }
    // What follows the store of a put: in run mode the engine takes the value (apply), in design
    // mode the control is marked dirty and the change announced.
    void Stored(com::DispId dispid, void (CKavroText::*apply)());
    // Every stored value into the engine (construction, and the change to run mode).
    void ApplyAllToEngine();

    // Engine updates of the stored values (run mode).
    void ApplyBackColor();
    void ApplyTextColor();
    void ApplyBackStyle();
    void ApplyFramesBackStyle();
    void ApplyTransparentColor();
    void ApplyShadow();
    void ApplyUseShadowColor();
    void ApplyAltColors();
    void ApplyScrollbar();
    void ApplyMargins();
    void ApplyRightMargin();
    void ApplyPrintMargins();
    void ApplyImageInset();
    void ApplyLinkBevelWidth();
    void ApplyLayoutSwitches();
    void ApplyShowHiddenText();
    void ApplyShowFrames();
    void ApplyInteractiveMode();
    void ApplyLinkStyle(int32_t linkType);
    void ApplyUseBundleOptions();
    void ApplyZLevel();
    void Nothing() {}
    StoredLinkStyle& CurrentLinkStyle();
    // After a put of a style of the current LinkType.
    void LinkStyleChanged(com::DispId dispid);
    void SetFoundLink(const LinkRecord& link);
    std::vector<uint8_t> LinkColorsBlob() const;
    void TakeLinkColorsBlob(std::span<const uint8_t> bytes);

    // The view, with the control's state it follows brought up to date.
    TextView& SyncedView();
    // The repaint request of the view (nothing while Updates is off).
    void Repaint(RefreshEngine refresh = RefreshEngine::No);
    void FireFormatted();
    // What every load does once its document is installed; withOptions when a bundle's options
    // were applied (the stored colours are refreshed from the engine only then).
    void AfterLoad(bool withOptions);
    // Installs a document; 4008 when no memory.
    base::HRESULT InstallDocument(Document document);
    base::HRESULT InstallBundle(base::GlobalBlock block, size_t length, bool keepRefused);
    base::HRESULT InstallRtf(base::GlobalBlock block, size_t length, bool fontFromControl);
    base::HRESULT InstallPlainText(std::span<const uint8_t> text);
    // LoadBundleHandle and LoadRTFHandle: a handle and the length of the document in it.
    base::HRESULT LoadDocumentHandle(com::DispatchCall& call, TextLoadKind kind);
    base::HRESULT StartLoad(int32_t slot, TextLoadKind kind, const std::string& path);
    base::HRESULT DeliverFrameTo(int32_t frame, base::Result<controls::FramePtr> entered);
    base::HRESULT PutPictureInto(int32_t frame, com::DispatchCall& call);
    void EndLinkSequence() { m_engine->Links().EndIteration(); }
    int32_t LineOfCharacter(int32_t character) const;
    bool LineVisible(int32_t line) const;
    base::HRESULT WriteFile(const std::string& path, bool bundle);
    PlainTextFont FontForPlainText() const;

    // Talk.
    bool FindTheBackdrop();
    bool OnBackdrop();
    base::HRESULT SendToBackdrop(uint32_t request, uintptr_t data);
    void SendChildState(uint32_t request);
    void Detach();
    void PointerLeft();
    void EndHover();
    void FireMouse(com::DispId dispid, int16_t button, user::WPARAM keys, user::LPARAM point);
    void UpdateLitLink(int32_t x, int32_t y);
    void SetCurrentFrameClamped();
    void DrawDesignLook(user::HDC dc, const user::RECT& bounds);
    void PlaceScrollBar();

    // TextViewHost
    void SendRepaintRequest(const imaging::RectXYWH& area) override;
    void UpdateWindow() override;
    void RepaintScrollBar() override;
    void ShowScrollBar(bool shown) override;
    void SetScrollBar(int32_t minimum, int32_t maximum, int32_t position) override;

    // TextLoadHost
    controls::IKavroTalk* LoadOwner() override { return this; }
    void TellBackdrop(uint32_t request) override;
    void FireReadyStateChange() override;
    void FireAsyncProgress(bool done, int32_t total, int32_t error, int16_t slot) override;
    base::HRESULT InstallLoad(int32_t slot, TextLoadKind kind, base::GlobalBlock data,
                              uint32_t total) override;

    std::unique_ptr<com::ModuleObject> m_counted;
    controls::ErrorReporter m_errors;
    std::unique_ptr<TextEngine> m_engine;
    TextView m_view;
    TextLoads m_loads;
    PrinterAccess* m_printer;

    // Stored values. Booleans keep the caller's value as given unless their get says otherwise.
    int32_t m_backColor = static_cast<int32_t>(0x8000000F);
    int32_t m_textColor = 0;
    com::ComPtr<com::StockFont> m_font;
    int16_t m_enabled = -1;
    int16_t m_tabStop = -1;
    int16_t m_backStyle = kBackTransparent;
    int16_t m_framesBackStyle = kBackTransparent;
    int32_t m_transparentColor = 0xFF00FF;
    int16_t m_shadowText = 0;
    int32_t m_shadowColor = 0xC0C0C0;
    int16_t m_shadowDepth = 1;
    int16_t m_useShadowColor = 0;
    int16_t m_useAltColorTable = 0;
    std::array<int32_t, 16> m_altTextColors{};
    int16_t m_updates = -1;
    int32_t m_zLevel = 0;
    int16_t m_scrollbar = 0;
    int16_t m_leftMargin = 360;
    int16_t m_rightMargin = 360;
    int16_t m_topMargin = 360;
    int16_t m_bottomMargin = 360;
    int16_t m_printLeftMargin = 1440;
    int16_t m_printRightMargin = 1440;
    int16_t m_printTopMargin = 1440;
    int16_t m_printBottomMargin = 1440;
    int16_t m_imageInset = 360;
    int16_t m_linkBevelWidth = 36;
    int16_t m_fontScale = 100;
    int16_t m_honorLeadingSpaces = 0;
    int16_t m_showHiddenText = 0;
    int16_t m_showFrames = -1;
    int16_t m_shrinkFrames = 1;
    int16_t m_stretchBackdrop = 0;
    int16_t m_maxFrames = 0;
    int16_t m_currentFrame = 0;
    int16_t m_tabsIndex = 0;
    int16_t m_interactiveMode = 0;
    int16_t m_wordSearchOnly = 0;
    int16_t m_linkType = 0;
    std::array<StoredLinkStyle, kLinkTypeCount> m_linkStyles{};
    int16_t m_autoShadeLinkBevels = -1;
    int16_t m_useBundleOptions = -1;
    int32_t m_currentLine = -1;
    int32_t m_currentIndex = -1;
    FoundValues m_found;
    bool m_backdropLoaded = false;

    // Talk and pointer state.
    com::ComPtr<controls::IBackTalk> m_backdrop;
    // The identity the backdrop keeps while the control is registered (its own, so not counted).
    controls::IKavroTalk* m_self = nullptr;
    RectXYWH m_rect;
    bool m_visible = false;
    bool m_pointerInside = false;
    // Stand-alone, the control holds the capture while the pointer is inside, to see it leave.
    bool m_hoverCapture = false;
    struct LitLink {
        int32_t userId = -1;
        int16_t linkType = -1;
        int32_t start = -1;
        int32_t end = -1;
        bool operator==(const LitLink&) const = default;
    } m_lit;
    bool m_leftPressed = false;
    bool m_selectionStarted = false;
    bool m_inWebPage = false;
    int32_t m_backdropUpdates = 1;
    user::HWND m_scrollBar = 0;
};

} // namespace hypertext
