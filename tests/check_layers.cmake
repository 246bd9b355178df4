# The folders of src/ stand on each other in one order, and no file includes
# a folder above its own: the numbers include the platform header and
# themselves; the math, nothing but the standard library; the line fit, the
# math; the periodic signals, the line fit and the math; the files a
# program writes, nothing but the standard library and POSIX; the
# centre-of-mass formula, the numbers; eb-com's records and table, those
# two and below; each program, the records and below, and eb-com-q the line
# fit, never the other program. The numbers also hold none of the
# programs' texts.
set(may_include_numbers "platform|numbers")
set(may_include_math "math")
set(may_include_line_fit "math|line_fit")
set(may_include_periodic "math|line_fit|periodic")
set(may_include_files "files")
set(may_include_centre_of_mass "platform|numbers|centre_of_mass")
set(may_include_records "platform|numbers|centre_of_mass|files|records")
set(may_include_eb-com "platform|numbers|centre_of_mass|files|records|eb-com")
set(may_include_eb-com-q "platform|numbers|centre_of_mass|files|records|math|line_fit|periodic|eb-com-q")
set(count 0)
foreach(folder numbers math line_fit periodic files centre_of_mass records eb-com eb-com-q)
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
# The C library's transcendental functions differ in their last bits from
# one library to the next (glibc's, musl's in WebAssembly): what the
# programs print is computed with src/math's alone.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.?pp)
foreach(file ${sources})
  if(NOT file MATCHES "/src/math/")
    file(STRINGS ${file} calls REGEX
         "std::(sin|cos|tan|asin|acos|atan|atan2|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|lgamma|tgamma|erf|erfc|sinh|cosh|tanh|hypot)\\(")
    if(calls)
      message(SEND_ERROR "${file}: the C library's transcendental functions, which differ between machines: ${calls}")
    endif()
  endif()
endforeach()
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/src/*)
foreach(folder ${folders})
  get_filename_component(name ${folder} NAME)
  if(IS_DIRECTORY ${folder} AND NOT DEFINED may_include_${name})
    message(SEND_ERROR "src/${name}: a folder whose place among the layers is not set here")
  endif()
endforeach()
file(GLOB strays ${SOURCE_DIR}/src/*.cpp)
if(strays)
  message(SEND_ERROR "${strays}: every unit belongs to a folder of src/")
endif()
message("the layers: ${count} files, each including only the folders below its own")
