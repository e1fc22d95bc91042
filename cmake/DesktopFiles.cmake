# Run at build time (cmake -P) to write the desktop entry, the AppStream metainfo and the man pages
# from their templates in packaging/. The texts a desktop shows (name, summary, description,
# screenshot captions, release notes) come from the game's language files, the "Desktop_*" keys,
# so that they are translated where every other text is.
# Inputs: SOURCE_DIR, OUTPUT_DIR, APP_ID, PROJECT_VERSION, HOMEPAGE, SCREENSHOTS_URL, DEVELOPER_NAME,
# PROJECT_LICENSE.

function(read_texts file suffix)
  file(READ ${file} json)
  string(JSON count ERROR_VARIABLE err LENGTH "${json}" items)
  if(err)
    message(FATAL_ERROR "${file}: ${err}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${json}" items ${i})
    if(key MATCHES "^Desktop_")
      string(JSON value GET "${json}" items ${key})
      set(${key}${suffix} "${value}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Every Desktop_* key of both languages, as variables (the Turkish ones with a _tr suffix).
read_texts(${SOURCE_DIR}/assets/Localization/en-US.json "")
read_texts(${SOURCE_DIR}/assets/Localization/tr-TR.json "_tr")

function(write_from template output escape)
  file(READ ${template} text)
  string(REGEX MATCHALL "@[A-Za-z0-9_]+@" names "${text}")
  list(REMOVE_DUPLICATES names)
  foreach(at ${names})
    string(REGEX REPLACE "^@(.*)@$" "\\1" name "${at}")
    if(NOT DEFINED ${name})
      message(FATAL_ERROR "${template}: no text for ${at} (a Desktop_ key missing from a language file?)")
    endif()
    set(value "${${name}}")
    if(escape STREQUAL "xml")
      string(REPLACE "&" "&amp;" value "${value}")
      string(REPLACE "<" "&lt;" value "${value}")
      string(REPLACE ">" "&gt;" value "${value}")
    elseif(escape STREQUAL "desktop")
      # Values are single lines; a backslash and a line break need the entry's escapes.
      string(REPLACE "\\" "\\\\" value "${value}")
      string(REPLACE "\n" "\\n" value "${value}")
    endif()
    string(REPLACE "${at}" "${value}" text "${text}")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()

write_from(${SOURCE_DIR}/packaging/app.desktop.in ${OUTPUT_DIR}/${APP_ID}.desktop desktop)
write_from(${SOURCE_DIR}/packaging/app.metainfo.xml.in ${OUTPUT_DIR}/${APP_ID}.metainfo.xml xml)
write_from(${SOURCE_DIR}/packaging/okey101.6.in ${OUTPUT_DIR}/okey101.6 none)
write_from(${SOURCE_DIR}/packaging/okey101-tool.6.in ${OUTPUT_DIR}/okey101-tool.6 none)
