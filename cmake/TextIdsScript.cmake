# Script mode: writes OUTPUT, the header text/text_ids.h with one named constant for every
# line "<id><TAB><English text>" of INPUT (the English language table).
#
# Naming rule: the ASCII letters and digits of the English text make the words (anything
# else separates them); the first five words, upper-cased and joined by "_", follow the
# prefix "TEXT" and a "_". A text that gives no word, or a name that an earlier id (or one
# of RESERVED_NAMES) already has, gets "_<id>" appended: "Volume -" (29) after
# "Volume +" (28) is TEXT_VOLUME_29, the empty text 2 is TEXT_2.

cmake_minimum_required(VERSION 3.25)

# Names the text layout flags of skin/text_renderer.h already take in namespace r36.
set(RESERVED_NAMES TEXT_LEFT TEXT_CENTER TEXT_RIGHT TEXT_VCENTER TEXT_SINGLE_LINE TEXT_WORD_BREAK
    TEXT_EDIT_CONTROL TEXT_END_ELLIPSIS TEXT_NO_PREFIX)
set(MAX_WORDS 5)

file(READ "${INPUT}" content)
# Lines are taken one at a time with a regular expression, so that ";" or "[" in a text
# cannot upset CMake's list handling.
string(REGEX REPLACE "\r" "" content "${content}")
if(NOT content MATCHES "\n$")
  string(APPEND content "\n")
endif()

set(taken ${RESERVED_NAMES})
set(body "")
set(expected_id 0)
while(NOT content STREQUAL "")
  string(FIND "${content}" "\n" line_end)
  string(SUBSTRING "${content}" 0 ${line_end} line)
  math(EXPR rest_start "${line_end} + 1")
  string(SUBSTRING "${content}" ${rest_start} -1 content)
  if(NOT line MATCHES "^([0-9]+)\t(.*)$")
    message(FATAL_ERROR "${INPUT}: line ${expected_id} is not \"<id><TAB><text>\"")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(text "${CMAKE_MATCH_2}")
  if(NOT id EQUAL expected_id)
    message(FATAL_ERROR "${INPUT}: id ${id} where ${expected_id} was expected")
  endif()
  math(EXPR expected_id "${expected_id} + 1")

  string(REGEX MATCHALL "[A-Za-z0-9]+" words "${text}")
  list(SUBLIST words 0 ${MAX_WORDS} words)
  list(JOIN words "_" joined)
  string(TOUPPER "${joined}" joined)
  set(name "TEXT")
  if(NOT joined STREQUAL "")
    string(APPEND name "_${joined}")
  endif()
  if(joined STREQUAL "" OR name IN_LIST taken)
    string(APPEND name "_${id}")
    if(name IN_LIST taken)
      message(FATAL_ERROR "${INPUT}: id ${id} would be named ${name}, which is already taken")
    endif()
  endif()
  list(APPEND taken ${name})

  # A comment line must not end in a backslash, or it would swallow the next line.
  set(comment "${text}")
  if(comment STREQUAL "")
    set(comment "(empty)")
  elseif(comment MATCHES "\\\\$")
    string(APPEND comment " (ends with a backslash)")
  endif()
  string(APPEND body "inline constexpr int ${name} = ${id};  // ${comment}\n")
endwhile()

file(WRITE "${OUTPUT}.tmp"
"#pragma once\n"
"// Generated from resources/lang/en.txt by cmake/TextIdsScript.cmake; do not edit.\n"
"// One constant for every text id. The name comes from the English text: its ASCII\n"
"// letters and digits make the words (anything else separates them), the first five\n"
"// words upper-cased and joined by \"_\" after TEXT_. An empty result, or a name an\n"
"// earlier id or a text layout flag already has, gets \"_<id>\" appended.\n"
"\n"
"namespace r36 {\n"
"\n"
"${body}"
"\n"
"}  // namespace r36\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
