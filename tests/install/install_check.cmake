# Installs the build into a throw-away root (DESTDIR) as a packager would and checks that the
# desktop's menu can show the program: the entry validates, names the installed program and a
# picture of the icon theme, and both programs run.
# Called with -DBUILD=<build dir> -DROOT=<scratch folder>.
set(prefix /usr/local)
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
set(top ${ROOT}${prefix})

set(entry ${top}/share/applications/nuridoc.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()

function(entry_value key var)
  file(STRINGS ${entry} lines REGEX "^${key}=" ENCODING UTF-8)
  list(LENGTH lines n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "${key}= appears ${n} times in the desktop entry")
  endif()
  string(REGEX REPLACE "^${key}=" "" value "${lines}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

entry_value(Name name)
entry_value(Exec exec)
entry_value(Icon icon)
entry_value(Categories categories)
if(NOT name STREQUAL "누리문서열람시스템")
  message(FATAL_ERROR "menu name: ${name}")
endif()
# file(STRINGS) keeps the entry's semicolons escaped.
string(REPLACE "\\;" "," categories "${categories}")
if(NOT categories MATCHES "(^|,)Office,")
  message(FATAL_ERROR "not in the Office menu: ${categories}")
endif()

# Exec names the installed program by its full path, so the menu starts it whatever the PATH.
string(REGEX REPLACE " .*" "" program "${exec}")
if(NOT program STREQUAL "${prefix}/bin/nuridoc" OR NOT EXISTS ${ROOT}${program})
  message(FATAL_ERROR "the entry starts ${program}, which is not the installed program")
endif()
if(NOT EXISTS ${top}/bin/nuridoc-setup)
  message(FATAL_ERROR "nuridoc-setup is not installed in ${top}/bin")
endif()
execute_process(COMMAND ${top}/bin/nuridoc-setup --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--issuer")
  message(FATAL_ERROR "installed nuridoc-setup does not run: ${out}")
endif()

file(GLOB pictures ${top}/share/icons/hicolor/*/apps/${icon}.svg ${top}/share/icons/hicolor/*/apps/${icon}.png)
if(NOT pictures)
  message(FATAL_ERROR "no picture of the icon '${icon}' in the hicolor theme")
endif()
