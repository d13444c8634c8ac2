// Reading every object of a 20 MB library file through ObjectLibrary (with and without preload),
// against plain reads of the same byte ranges from the same file: the reader's cost over the
// bare I/O, expansion of its "MM1 " objects included.

#include "bench_pixels.h"
#include "imaging/library/library_directory.h"
#include "imaging/library/object_library.h"
#include "tools/library/library_writer.h"
#include "tools/library/lzw_encoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace library_bench {
namespace {

// 20,971,520 bytes, a threshold rather than an exact size: building stops after the first object
// that reaches it.
constexpr size_t kTargetFileSize = 20u << 20;

// Builds the test file once and keeps two views of it: group and object names for reading through
// ObjectLibrary, and directory entries for reading the same objects as plain byte ranges. The
// destructor removes the file.
struct BenchLibrary {
    std::string path;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::vector<imaging::ObjectEntry> entries;
    // The file's size is the byte count both kinds of benchmark report; handedOutBytes is the
    // total after expansion.
    uint64_t fileSize = 0;
    uint64_t handedOutBytes = 0;

    BenchLibrary() {
        // Groups of 24 objects: pictures' rows compressed as "MM1 " and raw blocks of the same
        // pixels, alternating, until the file reaches 20 MB.
        std::vector<uint8_t> pixels = BenchPixels();
        std::vector<tools::LibraryGroupSource> sources;
        uint64_t size = 0;
        size_t slice = 0;
        // The size is tested in both loops, so the last group can hold fewer than 24 objects.
        while (size < kTargetFileSize) {
            // Names are appended rather than "G" + to_string(...), which trips a false -Wrestrict
            // in g++ 12.
            std::string groupName = "G";
            groupName += std::to_string(sources.size());
            tools::LibraryGroupSource group{groupName, {}};
            std::vector<std::string> names;
            for (int index = 0; index < 24 && size < kTargetFileSize; ++index) {
                size_t length = 96 * 1024;
                // Steps through the picture so that slices differ, while the modulus keeps each
                // inside it. With 786,432 pixels and a length of 98,304 the start stays below
                // 688,128; slice 1 starts at 40,503, and slice 17 wraps from 688,551 to 423.
                size_t start = (slice++ * 40503) % (pixels.size() - length);
                std::vector<uint8_t> data(pixels.begin() + static_cast<ptrdiff_t>(start),
                                          pixels.begin() + static_cast<ptrdiff_t>(start + length));
                std::string name = "O";
                name += std::to_string(index);
                tools::LibraryObjectSource object{name, index % 2 ? "RAW" : "MM1", {}};
                object.stored = index % 2 ? data : tools::MakeCompressedObject(data);
                // Adds 16 bytes per object on top of its data. This running sum only decides when
                // to stop; the reported size comes from the built file.
                size += object.stored.size() + 16;
                handedOutBytes += length;
                group.objects.push_back(std::move(object));
                names.push_back(name);
            }
            // The group is moved away here, so the next line takes the name from its new place in
            // sources.
            sources.push_back(std::move(group));
            groups.emplace_back(sources.back().name, std::move(names));
        }
        tools::WrittenLibrary library = tools::BuildLibrary(sources);
        // The process id keeps programs running at the same time from sharing a file.
        path = (std::filesystem::temp_directory_path() /
                ("bench_library_" + std::to_string(::getpid()) + ".lib"))
                   .string();
        if (!library.Ok() || !tools::WriteFileBytes(path, library.bytes))
            std::fprintf(stderr, "cannot write the benchmark library: %s\n", library.error.c_str());
        fileSize = library.bytes.size();
        // The written file is opened again and its directory read, so the plain benchmark uses the
        // offsets and sizes recorded in the file.
        base::Result<std::unique_ptr<imaging::ByteSource>> source = imaging::OpenFileSource(path);
        base::Result<imaging::LibraryDirectory> directory = imaging::LibraryDirectory::Read(**source);
        for (const auto& [group, names] : groups) {
            std::optional<imaging::GroupRecord> record = directory->FindGroup(imaging::PackNameTag(group));
            for (size_t index = 0; index < record->ObjectCount(); ++index)
                entries.push_back(record->Entry(index));
        }
    }
    ~BenchLibrary() { std::filesystem::remove(path); }
};

// Built on the first call and shared by the benchmarks, each of which calls this before its timed
// loop. It is destroyed, and the file removed, at normal program exit.
const BenchLibrary& SharedLibrary() {
    static const BenchLibrary library;
    return library;
}

void ReadEveryObject(benchmark::State& state, imaging::Preload preload) {
    const BenchLibrary& bench = SharedLibrary();
    for (auto _ : state) {
        // A new library object per pass puts opening the file into the measured time and carries
        // no loaded group over to the next pass.
        imaging::ObjectLibrary library;
        if (!library.OpenLibrary(bench.path).Ok()) {
            state.SkipWithError("open failed");
            return;
        }
        for (const auto& [group, names] : bench.groups) {
            // The group has to be selected before its objects are fetched, since GetObject is
            // given only the object's name.
            if (!library.SetGroup(group, preload).Ok()) {
                state.SkipWithError("group failed");
                return;
            }
            for (const std::string& name : names) {
                if (!library.GetObject(name).Ok()) {
                    state.SkipWithError("fetch failed");
                    return;
                }
                // GetObject reports only success or failure; the object itself is collected here,
                // before the next fetch, and released at the end of this step.
                imaging::LibraryObject object = library.TakePendingObject();
                benchmark::DoNotOptimize(object.block.Get());
            }
        }
    }
    // Counts file bytes, not expanded ones, just as the plain reads do, so the ratio of the two
    // compares times over the same file. The expanded amount is shown separately in units of
    // 1,048,576 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench.fileSize));
    state.counters["handed_out_MB"] = static_cast<double>(bench.handedOutBytes) / (1 << 20);
}

void BM_LibraryReadEveryObject(benchmark::State& state) {
    ReadEveryObject(state, imaging::Preload::No);
}
BENCHMARK(BM_LibraryReadEveryObject)->Unit(benchmark::kMillisecond);

// Appears in the console table only; no ratio is printed for it.
void BM_LibraryReadEveryObjectPreloaded(benchmark::State& state) {
    ReadEveryObject(state, imaging::Preload::Yes);
}
BENCHMARK(BM_LibraryReadEveryObjectPreloaded)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfEveryObjectRange(benchmark::State& state) {
    const BenchLibrary& bench = SharedLibrary();
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        // Opening and closing inside the loop matches the library benchmark, which also opens the
        // file on each pass.
        int descriptor = ::open(bench.path.c_str(), O_RDONLY);
        for (const imaging::ObjectEntry& entry : bench.entries) {
            // The buffer keeps its capacity between entries, so it stops allocating once it has
            // held the largest one.
            buffer.resize(entry.size);
            // pread takes an absolute offset, so no separate seek is needed.
            ssize_t got = ::pread(descriptor, buffer.data(), entry.size, entry.offset);
            benchmark::DoNotOptimize(got);
        }
        ::close(descriptor);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bench.fileSize));
}
BENCHMARK(BM_PlainReadOfEveryObjectRange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace library_bench
