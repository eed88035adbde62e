#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshContext.h"
#include "InProcessHost.h"
#include "SampleContent.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "content/ContentGameLink.h"

// A scripted game in progress, for the catalogue rules that ask the match.
struct FakeGame : ContentGameLink::Source {
    bool open = true;
    std::vector<int> categoryIds;
    std::string language = "en";
    int round = 1;
    int used[5] = {0, 0, 0, 0, 0};
    std::vector<stage::Array*> promoBonusOffers;

    bool availableGameCategoryIds(std::vector<int>& out) override {
        out = categoryIds;
        return open;
    }
    std::string currentGameLanguage() override { return language; }
    int currentRound() override { return round; }
    int powerUpsUsedInMove(int type) override { return type >= 0 && type < 5 ? used[type] : 0; }
    void tryShowPromoBonus(stage::Array* categories) override {
        promoBonusOffers.push_back(categories);
    }
};

// Installs a host (and a game) for one test; the catalogues are made afresh
// from that host on first use, in a context of the test's own.
class ContentTest : public ::testing::Test {
protected:
    explicit ContentTest(InProcessHost& host) : useHost_(host) {
        previousGame_ = ContentGameLink::install(&game);
    }
    ~ContentTest() override { ContentGameLink::install(previousGame_); }

    FakeGame game;
    stage::AutoreleasePool pool;

private:
    ScopedHost useHost_;
    ContentGameLink::Source* previousGame_ = nullptr;
    // Last, so that the catalogues go while the host is installed.
    FreshContext context_;
};

// A plain host each test scripts itself.
class ScriptedHostTest : public ContentTest {
protected:
    ScriptedHostTest() : ContentTest(host) {}
    InProcessHost host;
};

// The host serving the sample content set.
class SampleHostTest : public ContentTest {
protected:
    SampleHostTest() : ContentTest(host) {}
    SampleContentHost host;
};
