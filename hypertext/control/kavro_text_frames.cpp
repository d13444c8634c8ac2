// The text control's inserted frames and pictures: frame references, frames from handles, bytes,
// files and picture objects, the backdrop picture, and aborting loads.

#include "hypertext/control/kavro_text.h"

#include "hypertext/control/bitmap_to_dib.h"
#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/control/picture_object.h"
#include "hypertext/loader/text_loader.h"
#include "imaging/kavro_error.h"

namespace hypertext {

// The result is a number, 1 when the reference was inserted and 0 when it was not; an engine error
// is reported instead.
base::HRESULT CKavroText::InsertFrame(com::DispatchCall& call) {
    base::Result<bool> inserted =
        m_engine->FrameRefs().InsertFrameRef(call.I2(0), call.I2(1), call.I4(2), call.I4(3));
    if (!inserted)
        return Report(inserted.Error());
    call.SetResult(com::Variant::FromI2(*inserted ? 1 : 0));
    return base::S_OK;
}

base::HRESULT CKavroText::DeleteFrames(com::DispatchCall& call) {
    // True keeps the images in their slots and drops only the references to them.
    m_engine->DeleteFrames(call.Bool(0) ? TextEngine::FramesToDelete::ReferencesOnly
                                        : TextEngine::FramesToDelete::ReferencesAndImages);
    return base::S_OK;
}

// Common end of the handle, blob, picture and file routes, for frames and backdrop alike.
// `entered` may already hold a failure, so callers pass conversion results on unchecked.
// DeliverFrame is given m_errors, and its failure code is returned without a further Report.
base::HRESULT CKavroText::DeliverFrameTo(int32_t frame, base::Result<controls::FramePtr> entered) {
    base::HRESULT delivered =
        controls::DeliverFrame(std::move(entered), m_errors, [&](controls::FramePtr image) {
            // The backdrop is not one of the engine's numbered frames, so it has to be split off
            // before LoadFrameImage.
            if (frame == kBackdropSlot)
                return m_engine->SetBackdropPicture(std::move(image));
            base::Result<void> loaded = m_engine->LoadFrameImage(frame, std::move(image));
            // A slot that refuses the picture has freed it; the caller hears the picture was no frame.
            if (!loaded && loaded.Error() != imaging::ErrOutOfMemory)
                return base::Result<void>(base::Failure{imaging::ErrInvalidDib});
            return loaded;
        });
    if (base::Failed(delivered))
        return delivered;
    if (frame == kBackdropSlot) {
        // Set before the event fires, so that a handler calling ClearBackdrop finds the flag and
        // really removes the picture.
        m_backdropLoaded = true;
        FireEvent(kTextEventBackdropLoaded);
        Repaint(RefreshEngine::Yes);
    } else {
        com::Variant arguments[] = {com::Variant::FromI2(static_cast<int16_t>(frame))};
        FireEvent(kTextEventFrameLoaded, arguments);
    }
    return base::S_OK;
}

base::HRESULT CKavroText::LoadFrameHandle(com::DispatchCall& call) {
    base::HGLOBAL handle = static_cast<base::HGLOBAL>(static_cast<uint32_t>(call.I4(0)));
    // With no frames there is no slot to deliver to. The check comes before FrameFromHandle, so
    // this path must free the block itself.
    if (m_engine->MaxFrames() == 0) {
        // The block was handed over with the call: it is the control's to free.
        base::GlobalBlock refused(handle);
        return Report(kErrInvalidIndex);
    }
    return DeliverFrameTo(m_currentFrame, controls::FrameFromHandle(handle));
}

base::HRESULT CKavroText::LoadFrameFile(com::DispatchCall& call) {
    int16_t frame = call.I2(0);
    // Checked before the load starts, so a bad index is reported at once. With four frames, 0 to 3
    // are accepted; the backdrop has its own property.
    if (frame < 0 || frame >= m_engine->MaxFrames())
        return Report(kErrInvalidIndex);
    return StartLoad(frame, TextLoadKind::Image, call.String(1));
}

base::HRESULT CKavroText::PutFrameFile(com::DispatchCall& call) {
    if (m_currentFrame < 0 || m_currentFrame >= m_engine->MaxFrames())
        return Report(kErrInvalidIndex);
    return StartLoad(m_currentFrame, TextLoadKind::Image, call.Value().AsString());
}

base::HRESULT CKavroText::LoadFrameBlob(com::DispatchCall& call) {
    int16_t frame = call.I2(0);
    // The lower bound admits kBackdropSlot, so unlike LoadFrameFile this method can also set the
    // backdrop.
    if (frame < kBackdropSlot || frame >= m_engine->MaxFrames())
        return Report(kErrInvalidIndex);
    const std::string& bytes = call.String(1);
    int32_t size = call.I4(2);
    // The sign is tested first because the cast would turn a negative size into a huge one. A size
    // below the string's length uses only that many leading bytes.
    if (size < 0 || static_cast<uint64_t>(size) > bytes.size())
        return Report(imaging::ErrBadParameter);
    base::Result<base::GlobalBlock> decoded = DecodeTextPictureBlob(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(size)));
    if (!decoded)
        return Report(decoded.Error());
    return DeliverFrameTo(frame, controls::FrameFromBlock(std::move(decoded).Value()));
}

base::HRESULT CKavroText::PutPictureInto(int32_t frame, com::DispatchCall& call) {
    // Holds its reference until the function returns, so the picture object outlives the
    // conversion of the handles it gave out.
    com::ComPtr<IPicture> picture;
    if (com::IUnknown* object = call.Value().AsObject())
        picture = com::QueryAs<IPicture>(object);
    gdi::HBITMAP bitmap;
    gdi::HPALETTE palette;
    if (picture) {
        (void)picture->Bitmap(&bitmap);
        (void)picture->Palette(&palette);
    }
    return DeliverFrameTo(frame, BitmapToDib(bitmap, palette));
}

base::HRESULT CKavroText::PutPicture(com::DispatchCall& call) {
    // Only the frame route needs this test; PutBackdropPicture works with no frames at all.
    if (m_engine->MaxFrames() == 0)
        return Report(kErrInvalidIndex);
    return PutPictureInto(m_currentFrame, call);
}

base::HRESULT CKavroText::PutBackdropPicture(com::DispatchCall& call) {
    return PutPictureInto(kBackdropSlot, call);
}

base::HRESULT CKavroText::PutBackdropFile(com::DispatchCall& call) {
    return StartLoad(kBackdropSlot, TextLoadKind::Image, call.Value().AsString());
}

base::HRESULT CKavroText::ClearBackdrop(com::DispatchCall&) {
    // Without a loaded backdrop the engine is left alone, but the repaint below happens either
    // way.
    if (m_backdropLoaded) {
        (void)m_engine->SetBackdropPicture(nullptr);
        m_backdropLoaded = false;
    }
    Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

base::HRESULT CKavroText::AbortFrame(com::DispatchCall& call) {
    int16_t frame = call.I2(0);
    // The lower bound admits kDocumentSlot, so passing that slot does the same as AbortText.
    if (frame < kDocumentSlot || frame >= m_engine->MaxFrames())
        return Report(kErrInvalidIndex);
    m_loads.Abort(frame);
    return base::S_OK;
}

base::HRESULT CKavroText::AbortText(com::DispatchCall&) {
    m_loads.Abort(kDocumentSlot);
    return base::S_OK;
}

base::HRESULT CKavroText::Abort(com::DispatchCall&) {
    m_loads.AbortAll();
    return base::S_OK;
}

} // namespace hypertext
