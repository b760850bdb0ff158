// Entry names as the tool shows and writes them: conversion between the archive's charset and
// UTF-8, and the check that keeps extracted entries inside the target folder.
#pragma once

#include <string>

// File-system name (UTF-8, "/") to entry name ("\", Shift_JIS unless `utf8`); true when the
// name has no Shift_JIS spelling.
bool ToEntryName(const std::string& relative, bool utf8, std::string& entry);
// Entry name to UTF-8 for display; unconvertible bytes become "?", and control characters
// (which could fake rows or drive the terminal) and bytes that are not UTF-8 are shown as \xNN.
std::string EntryNameForDisplay(const std::string& entry, bool utf8);
// The relative native path ("/" separated) to extract `entry` to. Returns true, with the reason
// in `error`, for a name that is absolute, has a ".." component, a zero byte or a control
// character, or cannot be converted: such an entry would be written outside the target folder
// or under a name no one can type.
bool SafeExtractPath(const std::string& entry, bool utf8, std::string& relative, std::string& error);
