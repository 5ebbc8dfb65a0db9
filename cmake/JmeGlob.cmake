# jme_glob(<variable> <folder> <pattern> [RECURSE] [LIST_DIRECTORIES]
#          [CONFIGURE_DEPENDS]): the files in <folder> whose names match the
# glob <pattern> ("*.cpp"), as file(GLOB) lists them; with RECURSE those in
# its subfolders too (file(GLOB_RECURSE)); with LIST_DIRECTORIES the
# matching folders as well. Without it no folder is listed, though its name
# matches (a folder "old.cpp" for "*.cpp"): file(GLOB) would list it unless
# told not to. CONFIGURE_DEPENDS is passed on.
#
# The folder is taken as it is. file(GLOB) reads the whole expression as a
# glob, the folder's path included, and a checkout path may hold the glob's
# own characters: in ".../c++ [old]/jme" the "[old]" matches one letter, and
# the glob lists nothing. Each "[", "*" and "?" of the folder becomes a
# bracket expression holding only itself ("[[]", "[*]", "[?]"), which
# matches that one character; the pattern's wildcards stay wildcards.
function(jme_glob variable folder pattern)
  cmake_parse_arguments(PARSE_ARGV 3 arg "RECURSE;LIST_DIRECTORIES;CONFIGURE_DEPENDS" "" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "jme_glob: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  # "[" first: the brackets the other two bring must stay as they are.
  string(REPLACE "[" "[[]" literal "${folder}")
  string(REPLACE "*" "[*]" literal "${literal}")
  string(REPLACE "?" "[?]" literal "${literal}")
  set(mode GLOB)
  if(arg_RECURSE)
    set(mode GLOB_RECURSE)
  endif()
  if(arg_LIST_DIRECTORIES)
    set(options LIST_DIRECTORIES true)
  else()
    set(options LIST_DIRECTORIES false)
  endif()
  if(arg_CONFIGURE_DEPENDS)
    list(APPEND options CONFIGURE_DEPENDS)
  endif()
  file(${mode} found ${options} "${literal}/${pattern}")
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()
