# The folders of src/ stand on each other in one order, and no file includes
# a folder above its own: the numbers include the platform header and
# themselves; the line fit, nothing but the standard library; what the two
# programs share, the numbers; eb-com's records and table, the shared folder
# and below; each program, the records and below, and eb-com-q the line fit,
# never the other program. The numbers also hold
# none of the programs' texts.
set(may_include_numbers "platform|numbers")
set(may_include_line_fit "line_fit")
set(may_include_shared "platform|numbers|shared")
set(may_include_records "platform|numbers|shared|records")
set(may_include_eb-com "platform|numbers|shared|records|eb-com")
set(may_include_eb-com-q "platform|numbers|shared|records|line_fit|eb-com-q")
set(count 0)
foreach(folder numbers line_fit shared records eb-com eb-com-q)
  file(GLOB files ${SOURCE_DIR}/src/${folder}/*.?pp)
  foreach(file ${files})
    math(EXPR count "${count} + 1")
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      if(NOT line MATCHES "^#include \"(${may_include_${folder}})(/[a-z0-9_]+)?\\.hpp\"$")
        message(SEND_ERROR "${file}: ${line}: src/${folder} may include only ${may_include_${folder}}")
      endif()
    endforeach()
  endforeach()
endforeach()
file(GLOB files ${SOURCE_DIR}/src/numbers/*)
foreach(file ${files})
  file(STRINGS ${file} texts REGEX "ZYKWo|RV_HJX12|liczba|transformacji|tool_texts|lf_decimals|vcm_")
  if(texts)
    message(SEND_ERROR "${file}: the programs' texts: ${texts}")
  endif()
endforeach()
file(GLOB strays ${SOURCE_DIR}/src/*.cpp)
if(strays)
  message(SEND_ERROR "${strays}: every unit belongs to a folder of src/")
endif()
message("the layers: ${count} files, each including only the folders below its own")
