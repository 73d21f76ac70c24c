#pragma once
// The one table of named screens: every name a screen is asked for by, and
// the maker of a new visit of it.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ui/UI.h"

// Every named screen, in the table's order.
std::span<const UIScreen> ScreenTable();

// A new visit of the named screen; null for a name not in the table.
std::unique_ptr<UIScreenInstance> MakeScreen(const std::string& name);

// A layer above this one gives a name of the table its own screen (the
// racing screens); false for a name outside the table. Null puts the
// table's maker back.
bool ProvideScreen(std::string_view name, std::unique_ptr<UIScreenInstance> (*make)());
