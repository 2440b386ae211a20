# Writes every file of one kind in DIR into one C++ source as a table of
# file name and text, so that the program finds them wherever it is started
# from: the dialog templates (.xrc) by default, or with EXT, HEADER, TYPE
# and TABLE another kind (the tool-bar images).
# Called as: cmake -DDIR=<folder> -DOUT=<file.cpp> [-DEXT=svg -DHEADER=...
#            -DTYPE=... -DTABLE=...] -P embed-xrc.cmake
if(NOT EXT)
  set(EXT xrc)
  set(HEADER kit/DialogTemplates.h)
  set(TYPE XrcSource)
  set(TABLE g_xrcSources)
endif()
file(GLOB files "${DIR}/*.${EXT}")
list(SORT files)
set(body "")
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  file(READ ${f} text)
  string(FIND "${text}" ")vmxrc\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the literal's closing delimiter")
  endif()
  string(APPEND body "    {\"${name}\", R\"vmxrc(${text})vmxrc\"},\n")
endforeach()
get_filename_component(dirname ${DIR} NAME)
set(out "// Made by scripts/embed-xrc.cmake from the .${EXT} files of res/${dirname}; do not edit.\n")
string(APPEND out "#include \"${HEADER}\"\n\n")
string(APPEND out "const ${TYPE} ${TABLE}[] = {\n${body}    {nullptr, nullptr},\n};\n")
# Only a changed text touches the file, so an unchanged build stays built.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL out)
    return()
  endif()
endif()
file(WRITE ${OUT} "${out}")
