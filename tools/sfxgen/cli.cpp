/*
 * Parses the arguments, renders the chosen clips on parallel threads and writes them as WAV files.
 * Bad arguments end in Usage with exit code 2 before anything is rendered; a failed render or
 * write gives 1, and success 0. Results are collected on the calling thread in table order, so
 * files and messages come out in the same order however the threads finish.
 */
#include "sfxgen/cli.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "sfxgen/clips.h"
#include "sfxgen/wav_writer.h"

namespace sfxgen {
namespace {

int Usage(std::ostream& err, std::string_view problem) {
    err << "sfxgen: " << problem << "\nusage: sfxgen OUTDIR [--only NAME]...\nclips:";
    for (const Clip& clip : AllClips()) err << ' ' << clip.name;
    err << '\n';
    return 2;
}

}  // namespace

int RunSfxgen(std::span<const std::string_view> args, std::ostream& err) {
    std::string outDir;
    std::vector<std::string_view> only;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--only") {
            if (i + 1 == args.size()) return Usage(err, "--only needs a clip name");
            // Steps over the name as well, so the loop does not take it for the output folder.
            const std::string_view name = args[++i];
            const auto clips = AllClips();
            if (std::none_of(clips.begin(), clips.end(),
                             [&](const Clip& c) { return c.name == name; })) {
                return Usage(err, "no clip named '" + std::string(name) + "'");
            }
            only.push_back(name);
        } else if (outDir.empty() && !args[i].starts_with("-")) {
            // Only the first bare word is the folder; a second one falls through to the error.
            outDir = args[i];
        } else {
            return Usage(err, "unexpected argument '" + std::string(args[i]) + "'");
        }
    }
    if (outDir.empty()) return Usage(err, "missing output folder");

    // Clips are independent: render them side by side, then write them in order.
    std::vector<const Clip*> chosen;
    // Walks the table and not the --only list, so a name given twice is still rendered once.
    for (const Clip& clip : AllClips()) {
        if (only.empty() || std::find(only.begin(), only.end(), clip.name) != only.end()) {
            chosen.push_back(&clip);
        }
    }
    std::vector<std::future<StereoBuffer>> renders;
    // launch::async rules out deferred rendering, which would run the clips one by one inside
    // get().
    for (const Clip* clip : chosen) renders.push_back(std::async(std::launch::async, clip->render));
    int status = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::string error;
        try {
            // get() rethrows whatever the render threw. After a failure no more files are written,
            // but the remaining results are still collected so that their errors are reported too.
            const StereoBuffer buffer = renders[i].get();
            if (status == 0 &&
                !WriteWav(std::filesystem::path(outDir) / chosen[i]->path, buffer, &error)) {
                err << "sfxgen: " << error << '\n';
                status = 1;
            }
        } catch (const std::exception& e) {
            err << "sfxgen: " << chosen[i]->name << ": " << e.what() << '\n';
            status = 1;
        }
    }
    return status;
}

}  // namespace sfxgen
