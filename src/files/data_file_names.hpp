// The two files eb-com reads and writes in the folder it runs in; eb-com-q
// reads the same input when it is given no file.
#pragma once

namespace eb_com {

inline constexpr char input_file_name[] = "ZYKWo_HJX12_RV12.txt";
inline constexpr char output_file_name[] = "RV_HJX12_COM-EB_itter00.dat";

}  // namespace eb_com
