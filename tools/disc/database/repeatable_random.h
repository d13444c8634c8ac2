#pragma once
// While a RepeatableRandom is alive, the process's cryptographic random bytes (OpenSSL's
// RAND_bytes, which the database engine draws its key salt and page IVs from) come from a
// stream fixed by a seed: SHA-256 of the seed and a block counter. The lesson database is
// encrypted with the shipped password either way; this only makes two builds of the same rows
// write the same bytes, so a disc build is repeatable. Salts and IVs still differ page by page
// and database by database, as the seed is taken from the rows.
//
// One at a time, on the thread that writes the database, and never while anything else in the
// process needs real randomness.

#include <cstdint>
#include <span>

namespace disc {

class RepeatableRandom {
public:
    explicit RepeatableRandom(std::span<const uint8_t> seed);
    ~RepeatableRandom();
    RepeatableRandom(const RepeatableRandom&) = delete;
    RepeatableRandom& operator=(const RepeatableRandom&) = delete;

    // False when the random source could not be replaced; the database would then not repeat.
    bool Active() const { return m_active; }

private:
    const void* m_previous = nullptr;
    bool m_active = false;
};

} // namespace disc
