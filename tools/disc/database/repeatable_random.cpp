// RAND_set_rand_method is the one OpenSSL call that replaces RAND_bytes for a process; it is
// deprecated in OpenSSL 3 but still honoured by RAND_bytes.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "tools/disc/database/repeatable_random.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace disc {
namespace {

// The current block and how far it has been handed out. Bytes before used are spent; used equal to
// the block's size means a new block must be hashed, which is also the starting state.
struct StreamState {
    std::mutex lock;
    std::array<uint8_t, SHA256_DIGEST_LENGTH> seed{};
    uint64_t counter = 0;
    std::array<uint8_t, SHA256_DIGEST_LENGTH> block{};
    size_t used = SHA256_DIGEST_LENGTH;
};

// OpenSSL's callbacks carry no context argument, so the stream has to be one state for the whole
// process.
StreamState& State() {
    static StreamState state;
    return state;
}

// Left-over bytes carry over between calls. After a fresh seed, a request for 40 bytes takes 32
// from block 0 and 8 from block 1; the next call goes on at byte 8 of block 1.
int StreamBytes(unsigned char* out, int length) {
    StreamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (int at = 0; at < length;) {
        if (state.used == state.block.size()) {
            uint8_t input[SHA256_DIGEST_LENGTH + 8];
            std::memcpy(input, state.seed.data(), state.seed.size());
            // The counter is written lowest byte first by shifting, so the hash input does not
            // depend on the machine's byte order.
            for (int byte = 0; byte < 8; ++byte)
                input[SHA256_DIGEST_LENGTH + byte] = static_cast<uint8_t>(state.counter >> (8 * byte));
            ++state.counter;
            SHA256(input, sizeof input, state.block.data());
            state.used = 0;
        }
        const size_t take = std::min(state.block.size() - state.used, static_cast<size_t>(length - at));
        std::memcpy(out + at, state.block.data() + state.used, take);
        state.used += take;
        at += static_cast<int>(take);
    }
    return 1;
}

// Seeding and added entropy are accepted but dropped; mixing them in would make the stream depend
// on more than the seed.
int IgnoreSeed(const void*, int) {
    return 1;
}
int IgnoreAdd(const void*, int, double) {
    return 1;
}
int Ready() {
    return 1;
}

const RAND_METHOD kStreamMethod = {IgnoreSeed, StreamBytes, nullptr, IgnoreAdd, StreamBytes, Ready};

} // namespace

RepeatableRandom::RepeatableRandom(std::span<const uint8_t> seed) {
    StreamState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        SHA256(seed.data(), seed.size(), state.seed.data());
        state.counter = 0;
        // Marks the block as spent, so no bytes of an earlier stream are handed out under the new
        // seed.
        state.used = state.block.size();
    }
    // The stream is reset before it is installed, so the first bytes drawn already follow this
    // seed.
    m_previous = RAND_get_rand_method();
    m_active = RAND_set_rand_method(&kStreamMethod) == 1;
}

RepeatableRandom::~RepeatableRandom() {
    if (m_active)
        RAND_set_rand_method(static_cast<const RAND_METHOD*>(m_previous));
}

} // namespace disc
