// The GST state table: every state and union territory name with its two-digit GST state code,
// in the order the state pickers list them. The names are the ones stored in `state` of
// businesses and parties; GST calculation compares them and the GSTIN validator reads the codes.
// Code 25 is deliberately absent.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct GstStateCode {
    const char* name;
    const char* code;
};

inline constexpr std::array<GstStateCode, 38> gstStateCodes{{
    {"Jammu & Kashmir", "01"},
    {"Himachal Pradesh", "02"},
    {"Punjab", "03"},
    {"Chandigarh", "04"},
    {"Uttarakhand", "05"},
    {"Haryana", "06"},
    {"Delhi", "07"},
    {"Rajasthan", "08"},
    {"Uttar Pradesh", "09"},
    {"Bihar", "10"},
    {"Sikkim", "11"},
    {"Arunachal Pradesh", "12"},
    {"Nagaland", "13"},
    {"Manipur", "14"},
    {"Mizoram", "15"},
    {"Tripura", "16"},
    {"Meghalaya", "17"},
    {"Assam", "18"},
    {"West Bengal", "19"},
    {"Jharkhand", "20"},
    {"Odisha", "21"},
    {"Chhattisgarh", "22"},
    {"Madhya Pradesh", "23"},
    {"Gujarat", "24"},
    {"Daman & Diu (Merged)", "26"},
    {"Maharashtra", "27"},
    {"Andhra Pradesh (Old)", "28"},
    {"Karnataka", "29"},
    {"Goa", "30"},
    {"Lakshadweep", "31"},
    {"Kerala", "32"},
    {"Tamil Nadu", "33"},
    {"Puducherry", "34"},
    {"Andaman & Nicobar", "35"},
    {"Telangana", "36"},
    {"Andhra Pradesh (New)", "37"},
    {"Ladakh", "38"},
    {"Other Territory", "97"},
}};

// The names in table order, for state pickers.
QStringList gstStateNames();
// The code of the state spelt exactly so, or nothing.
std::optional<QString> gstStateCodeOf(const QString& stateName);
