#pragma once
// The library of authored clips: one SVG file per class under assets/clips/
// (the file's name is the class name), compiled into the binary. A class is
// read the first time a clip of it is made and kept from then on; asking
// for a class the library lacks costs one lookup. The format is described in
// assets/README.md.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MovieClip.h"

namespace pf::Library {

// Whether the library has the class (reads no file).
bool Has(std::string_view className);

// A new clip of the class on its first frame; null when the library lacks
// the class or its file is not a well-formed clip.
std::shared_ptr<MovieClip> Create(std::string_view className);

// Every class name, sorted.
std::vector<std::string> ClassNames();

// Reads the class and checks it: frames, labels, actions and that every
// child clip it places names a class of the library (and none places
// itself, directly or not). False with the reason.
bool Check(std::string_view className, std::string* error);

// Frees the renderer's parsed documents of the class and of every class it
// places, once their art is kept as pixels elsewhere (the sprite cache);
// a later drawing that needs one reads it again.
void ReleaseDocuments(std::string_view className);
// Whether the class holds a parsed document now; how many classes do.
bool HasDocument(std::string_view className);
std::size_t LoadedDocuments();

// The art the clips draw is kept rasterised at the transforms it was drawn
// at, within a budget: past it the least recently drawn rasters go (a movie
// of full-screen frames plays through without keeping every frame). Play
// draws as fast with 16 MB as with four times that.
inline constexpr std::size_t kDefaultArtCacheBudget = std::size_t(16) << 20;
// The bytes of every class's kept rasters.
std::size_t ArtCacheBytes();
// How many rasters of art were painted so far.
std::size_t ArtRasterisations();
// Sets the budget (tests).
void SetArtCacheBudget(std::size_t bytes);

// Adds a class from SVG text, or replaces one (tools and tests).
bool Define(std::string_view className, std::string_view svg, std::string* error = nullptr);

}  // namespace pf::Library
