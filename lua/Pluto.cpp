// Persistence of Lua values, written in Lua on the standard library functions it captures at
// start (so scripts that replace string.dump or the debug table cannot break it).
//
// What it keeps: nil, booleans, numbers, strings, tables (with their metatables, cycles and
// shared references), and Lua functions with their upvalues (the code through string.dump).
// Values found in the permanents table are written as their key there, and read back as the
// value under that key, so C functions, userdata and the like can be named instead of copied.
// What it cannot keep raises a Lua error: C functions, userdata and threads not in the
// permanents table. A function comes back with the global environment; two closures that share
// one upvalue come back with a copy each (Lua 5.1 cannot join upvalues).
//
// The data: "VPL1", then one value, written as a tag character and its payload:
//   n nil, t true, f false, d<%.17g>; number, s<length>:<bytes> string,
//   r<id>; an object written before, p<value> the permanent under that key,
//   T{<key><value>}e<metatable> table, F<code string><count>;{<upvalue>} function.
// Objects (tables, functions, permanents) are numbered from 1 in the order they are met.
#include "lua/Pluto.h"

#include <lua.hpp>   // the Lua C API

namespace {
const char source[] = R"LUA(
local type, next, tostring, tonumber, error, pcall = type, next, tostring, tonumber, error, pcall
local format, sub, find, dump, concat = string.format, string.sub, string.find, string.dump, table.concat
local getupvalue, setupvalue = debug.getupvalue, debug.setupvalue
local getmetatable, setmetatable = debug.getmetatable, debug.setmetatable
local loadstring, rawset, rawget = loadstring, rawset, rawget
local HEADER = "VPL1"

local function persist(permanents, value)
  if type(permanents) ~= "table" then
    error("bad argument #1 to 'persist' (table expected, got " .. type(permanents) .. ")", 2)
  end
  local out, n, ids, count = {HEADER}, 1, {}, 0
  local function put(text) n = n + 1; out[n] = text end
  local write
  write = function(v)
    local kind = type(v)
    if kind == "nil" then put("n")
    elseif kind == "boolean" then put(v and "t" or "f")
    elseif kind == "number" then put(format("d%.17g;", v))
    elseif kind == "string" then put("s" .. #v .. ":"); put(v)
    else
      local id = ids[v]
      if id then put("r" .. id .. ";"); return end
      count = count + 1
      ids[v] = count
      local key = rawget(permanents, v)
      if key ~= nil then put("p"); write(key); return end
      if kind == "table" then
        put("T")
        for k, x in next, v do write(k); write(x) end
        put("e")
        write(getmetatable(v))
      elseif kind == "function" then
        local ok, code = pcall(dump, v)
        if not ok then error("pluto: cannot persist a C function (name it in the permanents table)", 0) end
        put("F"); write(code)
        local ups = 0
        while getupvalue(v, ups + 1) ~= nil do ups = ups + 1 end
        put(ups .. ";")
        for i = 1, ups do local _, x = getupvalue(v, i); write(x) end
      else
        error("pluto: cannot persist a " .. kind .. " (name it in the permanents table)", 0)
      end
    end
  end
  write(value)
  return concat(out)
end

local function unpersist(permanents, data)
  if type(permanents) ~= "table" then
    error("bad argument #1 to 'unpersist' (table expected, got " .. type(permanents) .. ")", 2)
  end
  if type(data) ~= "string" then
    error("bad argument #2 to 'unpersist' (string expected, got " .. type(data) .. ")", 2)
  end
  if sub(data, 1, #HEADER) ~= HEADER then error("pluto: the data was not made by pluto.persist", 0) end
  local pos, objects, count = #HEADER + 1, {}, 0
  local function broken() error("pluto: broken data at byte " .. pos, 0) end
  local function upto(mark)
    local at = find(data, mark, pos, true)
    if not at then broken() end
    local text = sub(data, pos, at - 1)
    pos = at + 1
    return text
  end
  local function count_of(mark)
    local value = tonumber(upto(mark))
    if not value or value < 0 or value ~= value or value % 1 ~= 0 then broken() end
    return value
  end
  local read
  read = function()
    local tag = sub(data, pos, pos)
    pos = pos + 1
    if tag == "n" then return nil
    elseif tag == "t" then return true
    elseif tag == "f" then return false
    elseif tag == "d" then
      local value = tonumber(upto(";"))
      if value == nil then broken() end
      return value
    elseif tag == "s" then
      local length = count_of(":")
      if pos + length - 1 > #data then broken() end
      local text = sub(data, pos, pos + length - 1)
      pos = pos + length
      return text
    elseif tag == "r" then
      local value = objects[count_of(";")]
      if value == nil then broken() end
      return value
    elseif tag == "p" then
      count = count + 1
      local id = count
      local key = read()
      local value = key ~= nil and rawget(permanents, key)
      if value == nil or value == false then error("pluto: nothing in the permanents table under " .. tostring(key), 0) end
      objects[id] = value
      return value
    elseif tag == "T" then
      count = count + 1
      local t = {}
      objects[count] = t
      while sub(data, pos, pos) ~= "e" do
        if pos > #data then broken() end
        local k = read()
        local v = read()
        if k == nil or k ~= k then broken() end
        rawset(t, k, v)
      end
      pos = pos + 1
      local meta = read()
      if meta ~= nil then
        if type(meta) ~= "table" then broken() end
        setmetatable(t, meta)
      end
      return t
    elseif tag == "F" then
      count = count + 1
      local id = count
      local code = read()
      local f = type(code) == "string" and loadstring(code)
      if not f then broken() end
      objects[id] = f
      for i = 1, count_of(";") do setupvalue(f, i, read()) end
      return f
    end
    broken()
  end
  local value = read()
  if pos ~= #data + 1 then broken() end
  return value
end

local pluto = {persist = persist, unpersist = unpersist}
_G.pluto = pluto
package.loaded.pluto = pluto
)LUA";
}

void OpenPluto(lua_State* L)
{
    if (luaL_loadbuffer(L, source, sizeof source - 1, "=pluto") != 0) lua_error(L);
    lua_call(L, 0, 0);
}
