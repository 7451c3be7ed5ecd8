/*
 * Supplies the demo site's nodelist and its cost table as built-in text. The nodelist text goes
 * through the v7writer parser and tree builder to become the two compiled files, so its lines must
 * stay in a form that parser accepts. The cost table is only returned, and the caller writes it
 * out.
 */
#include "demonodelist.h"

#include <vector>

#include "demotext.h"

#include "textnodelist.h"
#include "v7writer.h"

namespace demosite {

namespace {

// A time map: `night` from 00:00 to 08:00 and from 18:00 on, `day` in between.
std::string dayAndNight(char night, char day) {
    // The three runs make the 48 half hours of a day: 16 reach 08:00, 20 more reach 18:00 and the
    // last 12 reach midnight.
    return std::string(16, night) + std::string(20, day) + std::string(12, night);
}

}  // namespace

std::string textNodelist() {
    // The order counts: each line takes its zone, net and node from the lines above it, so the
    // Point line belongs to 2010 only because it follows that line.
    return crlf({
        ";A Nodelist of the LOGLENS demo site",
        "Zone,2,Europe,Bonn,Kurt_Zentral,49-228-100000,9600,CM,XA",
        "Region,24,Region_24,Essen,Rolf_Ruhr,49-201-240000,9600,CM",
        "Host,240,Net_240,Dortmund,Sabine_Wagner,49-231-240000,9600,CM",
        ",5832,Wagner's_Mailbox,Dortmund,Sabine_Wagner,49-231-5832,19200,CM,V32B",
        ",5840,Ruhr_Point,Dortmund,Peter_Schulz,49-231-5840,2400",
        "Host,2448,Bochum_Net,Bochum,Klaus_Fischer,49-234-2448,9600,CM",
        "Hub,2000,Fischer's_Hub,Bochum,Klaus_Fischer,49-234-2000,28800,CM",
        ",2010,Weber's_Box,Bochum,Heinz_Weber,49-234-567,33600,CM",
        "Point,1,Weber's_Point,Bochum,Heinz_Weber,49-234-568,9600",
        ",2020,Koch's_Corner,Herne,Wolfgang_Koch,49-2323-2020,14400",
        ",2033,Meier_Online,Witten,Ulrike_Meier,49-2302-2033,14400,CM",
        "Pvt,2040,Night_Owl,Bochum,Jan_Eule,-Unpublished-,9600",
        "Zone,1,North_America,Denver,Zone_Coordinator,1-303-555-0100,9600,CM",
        "Host,100,Net_100,Houston,Bob_Smith,1-713-555-0100,9600,CM",
        ",7,Lone_Star_BBS,Houston,Bob_Smith,1-713-555-0107,14400",
        ",12,Big_Sky,Dallas,John_O'Neil,1-214-555-0112,9600",
    });
}

bool writeNodelist(const std::string& dir) {
    // An address given twice makes buildNodelist throw, and nothing here catches it. dir needs its
    // closing slash, as the base name is appended directly.
    const auto nodes = v7writer::parseTextNodelist(textNodelist());
    return v7writer::writeNodelist(dir + "NODELIST", v7writer::buildNodelist(nodes));
}

std::string costTable() {
    // 49-234-567 matches both "49-" and "49-234-" and has to end as City, so the general prefix
    // must stand before the special ones.
    return crlf({
        "; Cost table of the demo site: phone prefixes first, then the tariffs.",
        "; The later matching prefix wins.",
        "49-        Germany",
        "49-234-    City     ; calls within Bochum",
        "49-2302-   Region",
        "49-2323-   Region",
        "1-         USA",
        ";",
        "; tariff  days  time map (one zone per half hour from 00:00)  zone,price,unit",
        "City     ALL             " + dayAndNight('N', 'D') + " N,12,2400 D,12,900",
        "Region   ALL             " + dayAndNight('N', 'D') + " N,12,600 D,12,300",
        "Germany  ALL             " + std::string(48, 'W') + " W,12,300",
        "Germany  MONTHUWENTHUFRI " + dayAndNight('N', 'D') + " N,12,240 D,12,90",
        "Germany  2512            " + std::string(48, 'W') + " W,12,300 ; Christmas",
        "USA      ALL             " + std::string(48, 'A') + " A,148,600",
    });
}

}  // namespace demosite
