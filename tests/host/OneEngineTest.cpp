// The desktop platform layer and the game library in one process: one
// engine, the game library's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace stage {
class Director;
}

namespace {

// Returns only the command's standard output. A failed popen gives an empty string and the exit
// status is dropped, so callers check that there is output before they rely on a name being absent
// from it.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A trailing newline adds no empty last line: "a\nb\n" gives "a" and "b", because at then equals
// the size.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(OneEngine, ThePlatformLayerDrivesTheDirectorOfTheGameLibrary) {
    // Loaded first, and with RTLD_GLOBAL, so that the engine symbols the platform library leaves
    // undefined can bind to this copy. RTLD_NOW makes an unresolved symbol fail here instead of at
    // its first call.
    void* game = dlopen(TOVI_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(game, nullptr) << dlerror();
    void* platform = dlopen(TOVI_DESKTOP_LIBRARY, RTLD_NOW);
    ASSERT_NE(platform, nullptr) << dlerror();
    // The functions' own types: a call through any other is undefined.
    using Shared = stage::Director* (*)();
    auto shared = reinterpret_cast<Shared>(dlsym(game, "_ZN5stage8Director14sharedDirectorEv"));
    ASSERT_NE(shared, nullptr);
    using Address = jlong (*)(JNIEnv*, jclass);
    auto address = reinterpret_cast<Address>(
        dlsym(platform, "Java_com_orvane_desktop_DesktopPlatform_directorAddress"));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(shared()), address(nullptr, nullptr));
    // The platform's own lookup of the director resolves into the game library.
    Dl_info where{};
    // dlsym on a handle searches that library before its dependencies, so an engine copy inside
    // the platform library would be found first and dladdr would name that file.
    ASSERT_NE(dladdr(dlsym(platform, "_ZN5stage8Director14sharedDirectorEv"), &where), 0);
    EXPECT_NE(std::string(where.dli_fname).find("libtovi.so"), std::string::npos)
        << where.dli_fname;
}

TEST(OneEngine, ThePlatformLayerDefinesNoEngineCoreOrGameCodeOfItsOwn) {
    // --defined-only drops the imports, which may name the engine, and -C demangles so that the
    // names below match as written.
    const std::string table = run("nm -D -C --defined-only '" TOVI_DESKTOP_LIBRARY "'");
    ASSERT_FALSE(table.empty());
    const char* foreign[] = {"stage::Director::",         "stage::Node::",
                             "stage::Scheduler::",        "stage::Ref::",
                             "stage::FileUtils::",        "stage::NotificationCenter::",
                             "stage::Sprite::",           "stage::TextureCache::",
                             "stage::SpriteFrameCache::", "GameController::",
                             "SceneController::",         "AppDelegate::",
                             "TOVIBridgeCpp::",           "cwjson::"};
    for (const std::string& line : lines(table)) {
        // Strong definitions only: inline functions and type information
        // are weak copies that the dynamic linker folds into the first.
        if (line.find(" T ") == std::string::npos) continue;
        for (const char* name : foreign) EXPECT_EQ(line.find(name), std::string::npos) << line;
    }
}

TEST(OneEngine, TheGameLibraryNeedsNeitherTheWindowNorTheDrawingBackend) {
    const std::string needed = run("readelf -d '" TOVI_LIBRARY "'");
    ASSERT_NE(needed.find("NEEDED"), std::string::npos);
    EXPECT_EQ(needed.find("libSDL2"), std::string::npos);
    EXPECT_EQ(needed.find("libcairo"), std::string::npos);
    // Undefined symbols stay in this listing, so a mere reference shows up too. The leading space
    // ties the match to the start of a symbol name.
    const std::string symbols = run("nm -D '" TOVI_LIBRARY "'");
    EXPECT_EQ(symbols.find(" SDL_"), std::string::npos);
    EXPECT_EQ(symbols.find(" cairo_"), std::string::npos);
}

}  // namespace
