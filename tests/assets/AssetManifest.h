#pragma once

#include <map>
#include <string>
#include <vector>

// The project's list of shipped files, tools/assetgen/assets.tsv: one header line, then one row per
// file with the columns path (under assets/), kind ("picture", "font", "sound", "music"), the parts
// of the game that use it, and its role, in tab-separated text.
namespace asset_tests {

struct AssetRow {
  std::string path;
  std::string kind;
  std::string role;
};

// The rows in file order; empty, with `error` set, when the list cannot be read or a row has fewer
// than four columns.
std::vector<AssetRow> readManifest(const std::string& tsvPath, std::string& error);

// One frame animation and the files of its frames (a file used twice appears once).
using Animations = std::map<std::string, std::vector<std::string>>;

// Groups the pictures by the animations their roles name. A role is a list of "; "-separated
// clauses; "<animation> frame i of n" (or "frames i and j of n") puts the file in that animation.
// A clause that drops the object's name ("ground2 unfold frame 4 of 4; shot frame 5 of 5") joins
// the one animation of the same folder and length whose full name starts with the role's first word
// and ends with the clause's name ("ground2 shot"); when there is none it forms a group of its own
// under the role's first word. Animations are keyed "<folder>|<name>|<n>".
Animations groupAnimations(const std::vector<AssetRow>& rows);

}  // namespace asset_tests
