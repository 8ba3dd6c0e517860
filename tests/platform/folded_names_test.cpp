// The names table behind case-blind lookups, against a plain map of sets.
#include "platform/host/folded_names.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

namespace {

std::string folded(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

const std::string* first_of(const FoldedNames& names, const std::string& name) { return names.first(name); }

TEST(FoldedNames, TheFirstSpellingInByteOrderStandsForItsFormWhateverWasAddedOrRemoved) {
    FoldedNames names;
    for (const char* name : {"scene.b1", "Scene.B1", "SCENE.B1", "other", "\xC3\xA9t\xC3\xA9.b1"}) names.add(name);
    names.add("Scene.B1");  // already there
    EXPECT_EQ(names.size(), 5u);
    struct Step {
        const char* removed;  // nullptr: none
        const char* asked;
        const char* found;  // nullptr: none
    };
    const Step steps[] = {
        {nullptr, "scene.B1", "SCENE.B1"},
        {nullptr, "\xC3\xA9T\xC3\xA9.B1", "\xC3\xA9t\xC3\xA9.b1"},
        {nullptr, "\xC3\x89T\xC3\x89.B1", nullptr},  // only ASCII letters fold
        {nullptr, "OTHERS", nullptr},
        {"Scene.B1", "SCENE.b1", "SCENE.B1"},  // from the middle
        {"SCENE.B1", "scene.b1", "scene.b1"},  // the first
        {"scene.b1", "SCENE.B1", nullptr},     // the last
        {"never.there", "OTHER", "other"},
    };
    for (const Step& step : steps) {
        if (step.removed) names.remove(step.removed);
        const std::string* found = names.first(step.asked);
        if (step.found) {
            ASSERT_NE(found, nullptr) << step.asked;
            EXPECT_EQ(*found, step.found);
        } else {
            EXPECT_EQ(found, nullptr) << step.asked << " found " << *found;
        }
    }
    names.add("scene.B1");  // a form seen again after all its spellings went
    ASSERT_NE(first_of(names, "SCENE.B1"), nullptr);
    EXPECT_EQ(*first_of(names, "SCENE.B1"), "scene.B1");
    EXPECT_EQ(names.size(), 3u);
}

// Many forms and spellings, added and removed at random while the table grows and is made
// again, answer as a map of folded names to sets of spellings does.
TEST(FoldedNames, AnswersAsAMapOfSetsThroughGrowthAndRemovals) {
    std::mt19937 random(17);
    std::map<std::string, std::set<std::string>> model;
    FoldedNames names;
    names.reserve(100);
    auto random_name = [&] {
        std::string name = "p" + std::to_string(random() % 3000) + ".b1";
        for (char& c : name) {
            if (c >= 'a' && c <= 'z' && random() % 2) c = static_cast<char>(c - 'a' + 'A');
        }
        return name;
    };
    for (int round = 0; round < 60000; ++round) {
        const std::string name = random_name();
        if (random() % 3 == 0) {
            names.remove(name);
            auto form = model.find(folded(name));
            if (form != model.end() && form->second.erase(name) && form->second.empty()) model.erase(form);
        } else {
            names.add(name);
            model[folded(name)].insert(name);
        }
        if (round % 1000 == 0) {
            std::size_t count = 0;
            for (const auto& [form, spellings] : model) count += spellings.size();
            ASSERT_EQ(names.size(), count) << "round " << round;
        }
    }
    for (int n = 0; n < 3000; ++n) {
        const std::string asked = "P" + std::to_string(n) + ".B1";
        auto form = model.find(asked);
        const std::string* found = names.first(asked);
        if (form == model.end()) {
            EXPECT_EQ(found, nullptr) << asked;
        } else {
            ASSERT_NE(found, nullptr) << asked;
            EXPECT_EQ(*found, *form->second.begin()) << asked;
        }
    }
}

}  // namespace
