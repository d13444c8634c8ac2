// tavelin-dbwriter: builds an encrypted lesson database from a schema file and row files.
//
//   tavelin-dbwriter --schema content/db/schema.txt --output TavDB.mdb [--plain] rows...
//
// The key is the database password setting (TAVELIN_DB_PASSWORD, else the shipped password);
// --plain writes an unencrypted file instead. Nothing of the key is printed.

#include "platform/db/password_setting.h"
#include "tools/dbwriter/database_writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens in binary so that the bytes arrive unchanged, and replaces whatever text held. An empty
// file is still a success: inserting no characters sets the fail bit on contents, not on file.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return static_cast<bool>(file) || file.eof();
}

int Usage() {
    std::cerr << "usage: tavelin-dbwriter --schema FILE --output FILE [--plain] [ROWS...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string schemaPath;
    std::string outputPath;
    bool plain = false;
    std::vector<std::string> rowPaths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that takes a value matches only when another argument follows. A trailing
        // --schema therefore falls through to the '-' test below and gives the usage text with
        // exit status 2; later failures give 1.
        if (argument == "--schema" && i + 1 < argc)
            schemaPath = argv[++i];
        else if (argument == "--output" && i + 1 < argc)
            outputPath = argv[++i];
        else if (argument == "--plain")
            plain = true;
        else if (!argument.empty() && argument[0] == '-')
            return Usage();
        else
            rowPaths.push_back(argument);
    }
    if (schemaPath.empty() || outputPath.empty())
        return Usage();

    std::string text;
    std::string diagnostic;
    if (!ReadWholeFile(schemaPath, text)) {
        std::cerr << "tavelin-dbwriter: cannot read " << schemaPath << "\n";
        return 1;
    }
    base::Result<dbwriter::Schema> schema = dbwriter::ParseSchema(text, diagnostic);
    if (!schema) {
        std::cerr << schemaPath << ": " << diagnostic << "\n";
        return 1;
    }
    // Every row file is parsed before anything is written, so a bad line in the last one leaves
    // the output untouched. Tables gather in command line order, and two files that fill the same
    // table stay separate entries.
    std::vector<dbwriter::TableRows> rows;
    for (const std::string& path : rowPaths) {
        // The buffer is reused; the schema holds its own copies of the names, so it survives the
        // schema text being overwritten here.
        if (!ReadWholeFile(path, text)) {
            std::cerr << "tavelin-dbwriter: cannot read " << path << "\n";
            return 1;
        }
        base::Result<std::vector<dbwriter::TableRows>> parsed =
            dbwriter::ParseRows(text, *schema, diagnostic);
        if (!parsed) {
            std::cerr << path << ": " << diagnostic << "\n";
            return 1;
        }
        for (dbwriter::TableRows& table : *parsed)
            rows.push_back(std::move(table));
    }
    // The setting is not consulted at all under --plain.
    std::string password = plain ? std::string() : db::DatabasePassword();
    base::Result<void> written = dbwriter::WriteDatabase(outputPath, *schema, rows, password, diagnostic);
    for (char& c : password)
        c = 0;
    if (!written) {
        std::cerr << "tavelin-dbwriter: " << diagnostic << "\n";
        return 1;
    }
    return 0;
}
