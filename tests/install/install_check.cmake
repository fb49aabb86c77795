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
# A new office reads its help first: Korean, Qt's own lines included.
foreach(text "사용 방법:" "옵션:" "도움말을 표시합니다" "등본 하단에 인쇄할 발급기관")
  if(NOT out MATCHES "${text}")
    message(FATAL_ERROR "nuridoc-setup --help does not say \"${text}\":\n${out}")
  endif()
endforeach()
if(out MATCHES "Usage|Options|Displays|[Tt]he officer")
  message(FATAL_ERROR "nuridoc-setup --help speaks English:\n${out}")
endif()

file(GLOB pictures ${top}/share/icons/hicolor/*/apps/${icon}.svg ${top}/share/icons/hicolor/*/apps/${icon}.png)
if(NOT pictures)
  message(FATAL_ERROR "no picture of the icon '${icon}' in the hicolor theme")
endif()

# The installed setup tool started with no program folder named, as root after "cmake --install"
# would start it: it refuses the installation's bin/ (root can write there, the clerks' programs
# never look there), says which folder the clerks' programs use, and leaves bin/ as it was. A
# folder under the installation is refused even when named.
set(home ${ROOT}/home)
file(MAKE_DIRECTORY ${home})
foreach(named "" "${top}/share/nuridoc")
  if(named STREQUAL "")
    set(args --password-stdin)
  else()
    set(args --appdir ${named} --password-stdin)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NURIDOC_APPDIR --unset=XDG_DATA_HOME HOME=${home} ${top}/bin/nuridoc-setup ${args}
                  INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0 OR NOT out MATCHES "설치 폴더\\(${top}/\\) 안의" OR NOT out MATCHES "각자의 ~/\\.local/share/nuridoc/ 을\\(를\\) 씁니다")
    message(FATAL_ERROR "setup with the folder '${named}' under the installation was not refused as it should be (${rc}):\n${out}")
  endif()
endforeach()
file(GLOB left ${top}/bin/* ${top}/share/nuridoc)
list(SORT left)
if(NOT left STREQUAL "${top}/bin/nuridoc;${top}/bin/nuridoc-setup")
  message(FATAL_ERROR "the refused setup left files behind: ${left}")
endif()

# Root starting the build's setup tool with no folder named gets root's own folder, which no
# clerk can use: refused the same way.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0" AND NOT EXISTS ${BUILD}/src/zovizez.ini)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NURIDOC_APPDIR --unset=XDG_DATA_HOME HOME=${home} ${BUILD}/src/nuridoc-setup --password-stdin
                  INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0 OR NOT out MATCHES "관리자\\(root\\)로 실행하면" OR NOT out MATCHES "각자의 ~/\\.local/share/nuridoc/")
    message(FATAL_ERROR "root setup with no folder named was not refused (${rc}):\n${out}")
  endif()
  if(EXISTS ${BUILD}/src/zovizez.ini)
    message(FATAL_ERROR "the refused setup wrote ${BUILD}/src/zovizez.ini")
  endif()

  # A folder root names is prepared, with a warning when only root can write there.
  set(shared ${ROOT}/srv/nuridoc)
  file(WRITE ${ROOT}/password "s3cret!\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${home} ${BUILD}/src/nuridoc-setup --appdir ${shared} --password-stdin
                  INPUT_FILE ${ROOT}/password RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${shared}/zovizez.ini
     OR NOT out MATCHES "프로그램 폴더 ${shared}/ 은\\(는\\) 관리자\\(root\\)만 쓸 수 있습니다")
    message(FATAL_ERROR "root setup of a named folder (${rc}):\n${out}")
  endif()
endif()
