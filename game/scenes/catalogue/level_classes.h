// The names of the level classes, by stage and place on the stage map.
#pragma once

#include "scenes/catalogue/level_catalogue.h"

using Level_s1_l01 = LevelClass<6>;
using Level_s1_l02 = LevelClass<7>;
using Level_s1_l03 = LevelClass<8>;
using Level_s1_l04 = LevelClass<9>;
using Level_s1_l05 = LevelClass<10>;
using Level_s1_l06 = LevelClass<11>;
using Level_s1_l07 = LevelClass<12>;
using Level_s1_l08 = LevelClass<13>;
using Level_s1_l09 = LevelClass<14>;
using Level_s1_l10 = LevelClass<15>;
using Level_s2_l01 = LevelClass<16>;
using Level_s2_l02 = LevelClass<17>;
using Level_s2_l03 = LevelClass<18>;
using Level_s2_l04 = LevelClass<19>;
using Level_s2_l05 = LevelClass<20>;
using Level_s2_l06 = LevelClass<21>;
using Level_s2_l07 = LevelClass<22>;
using Level_s2_l08 = LevelClass<23>;
using Level_s2_l09 = LevelClass<24>;
using Level_s2_l10 = LevelClass<25>;
using Level_s3_l01 = LevelClass<26>;
using Level_s3_l02 = LevelClass<27>;
using Level_s3_l03 = LevelClass<28>;
using Level_s3_l04 = LevelClass<29>;
using Level_s3_l05 = LevelClass<30>;
using Level_s3_l06 = LevelClass<31>;
using Level_s3_l07 = LevelClass<32>;
using Level_s3_l08 = LevelClass<33>;
using Level_s3_l09 = LevelClass<34>;
using Level_s3_l10 = LevelClass<35>;
using Level_s4_l01 = LevelClass<36>;
using Level_s4_l02 = LevelClass<37>;
using Level_s4_l03 = LevelClass<38>;
using Level_s4_l04 = LevelClass<39>;
using Level_s4_l05 = LevelClass<40>;
using Level_s4_l06 = LevelClass<41>;
using Level_s4_l07 = LevelClass<42>;
using Level_s4_l08 = LevelClass<43>;
using Level_s4_l09 = LevelClass<44>;
using Level_s4_l10 = LevelClass<45>;
using Level_s4_l11 = LevelClass<46>;
using Level_s5_l01 = LevelClass<47>;
using Level_s5_l02 = LevelClass<48>;
using Level_s5_l03 = LevelClass<49>;
using Level_s5_l04 = LevelClass<50>;
using Level_s5_l05 = LevelClass<51>;
using Level_s5_l06 = LevelClass<52>;
using Level_s5_l07 = LevelClass<53>;
using Level_s5_l08 = LevelClass<54>;
using Level_s5_l09 = LevelClass<55>;
using Level_s5_l10 = LevelClass<56>;
