// Writes the seeds of the database fuzz target into the folder given: a good file under the
// right key, the same file under the wrong key, a plain file, and truncated and bit-flipped
// copies.

#include "fuzz/db/fuzz_input.h"
#include "tools/dbwriter/database_writer.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Parses the schema, then the rows against it, writes the database at the path and reads the
// finished file back into bytes. The diagnostic text is dropped; the caller learns only that a
// step failed.
bool MakeDatabase(const std::string& path, std::string_view key, std::string& bytes) {
    std::string diagnostic;
    base::Result<dbwriter::Schema> schema = dbwriter::ParseSchema(dbfuzz::kSchema, diagnostic);
    if (!schema)
        return false;
    base::Result<std::vector<dbwriter::TableRows>> rows =
        dbwriter::ParseRows(dbfuzz::kRows, *schema, diagnostic);
    // The test of rows must come first, because the write dereferences it.
    if (!rows || !dbwriter::WriteDatabase(path, *schema, *rows, key, diagnostic).Ok())
        return false;
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // An unreadable file leaves bytes empty and counts as a failure. Main relies on this when it
    // indexes into the bytes to flip a bit.
    return !bytes.empty();
}

// Puts the choice byte in front of the database bytes, the layout the fuzz target splits again at
// data[0] and data + 1.
bool WriteSeed(const std::string& folder, const std::string& name, dbfuzz::KeyChoice choice,
               std::string bytes) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.put(static_cast<char>(choice));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_db_seed_maker FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    std::string keyed;
    std::string plain;
    if (!MakeDatabase(folder + "/keyed.tmp", dbfuzz::kKey, keyed) ||
        !MakeDatabase(folder + "/plain.tmp", "", plain)) {
        std::cerr << "fuzz_db_seed_maker: cannot write the databases\n";
        return 1;
    }
    // The bytes are in memory now, so the working files go and do not end up among the seeds.
    std::remove((folder + "/keyed.tmp").c_str());
    std::remove((folder + "/plain.tmp").c_str());
    std::string flippedPlain = plain;
    // XOR with a one-bit mask changes just that bit: 0x41 becomes 0x51. In a file of 12288 bytes
    // the byte at 4096 is hit.
    flippedPlain[flippedPlain.size() / 3] ^= 0x10;
    std::string flippedKeyed = keyed;
    flippedKeyed[flippedKeyed.size() / 2] ^= 0x01;
    // Stops at the first seed that fails. "keyed" and "wrong-key" share the same database bytes
    // and differ only in the first byte, 0 or 1.
    const bool ok =
        WriteSeed(folder, "keyed", dbfuzz::KeyChoice::Right, keyed) &&
        WriteSeed(folder, "wrong-key", dbfuzz::KeyChoice::Wrong, keyed) &&
        WriteSeed(folder, "plain", dbfuzz::KeyChoice::None, plain) &&
        WriteSeed(folder, "plain-truncated", dbfuzz::KeyChoice::None, plain.substr(0, plain.size() / 2)) &&
        WriteSeed(folder, "plain-flipped", dbfuzz::KeyChoice::None, flippedPlain) &&
        WriteSeed(folder, "keyed-flipped", dbfuzz::KeyChoice::Right, flippedKeyed);
    return ok ? 0 : 1;
}
