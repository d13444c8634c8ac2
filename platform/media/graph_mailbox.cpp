/*
 * Gathers what the engine's threads report under one mutex and wakes the interface thread for it.
 * An arrival updates the contents, then PostDelivery signals a waiter and posts a task unless one
 * is still queued. The contents stay until Take, so a call that takes them early leaves the queued
 * task with nothing new to find.
 */
#include "platform/media/graph_mailbox.h"

#include "platform/user/message_loop.h"

#include <chrono>

namespace media {

void GraphMailbox::PostDelivery(std::unique_lock<std::mutex>& lock) {
    m_arrived.notify_all();
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    lock.unlock();
    // The task holds a weak reference: a task still queued neither keeps the mailbox alive nor
    // touches it once it is gone.
    std::weak_ptr<GraphMailbox> weak = weak_from_this();
    user::PostThreadTask(m_interfaceThread, [weak] {
        std::shared_ptr<GraphMailbox> mailbox = weak.lock();
        if (!mailbox)
            return;
        {
            // Cleared before the receiver runs, so an arrival during it posts a new task. The
            // guard ends first because the receiver may call Take, which locks the same mutex.
            std::lock_guard<std::mutex> guard(mailbox->m_mutex);
            mailbox->m_deliveryPosted = false;
        }
        if (mailbox->m_receiver)
            mailbox->m_receiver();
    });
}

void GraphMailbox::OfferFrame(VideoFrame frame) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_contents.frame = std::move(frame);
    PostDelivery(lock);
}

void GraphMailbox::NoteEnded() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_contents.ended = true;
    PostDelivery(lock);
}

void GraphMailbox::NotePrerollDone() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_contents.prerollsDone;
    PostDelivery(lock);
}

void GraphMailbox::NoteError(std::string description) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_contents.errors.push_back(std::move(description));
    PostDelivery(lock);
}

void GraphMailbox::NoteMissing(MissingPlugin plugin) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_contents.missing.push_back(std::move(plugin));
    PostDelivery(lock);
}

void GraphMailbox::StartSegment() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contents.ended = false;
}

bool GraphMailbox::WaitForPrerollOrError(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_contents.prerollsDone > 0 || !m_contents.errors.empty(); });
}

MailboxContents GraphMailbox::Take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    MailboxContents taken = std::move(m_contents);
    // A moved-from optional still counts as holding a frame, and ended and prerollsDone are only
    // copied, so without this reset the next Take would deliver them again.
    m_contents = MailboxContents{};
    return taken;
}

} // namespace media
