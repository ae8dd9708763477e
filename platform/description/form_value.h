/// \file
/// Values read from the stored form description, handed to components one property
/// at a time through TComponent::SetProperty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TComponent;
struct TFormProperty;

/// One value of a setting: its kind and what it holds.
struct TFormValue {
    /// The kinds of value the description writes.
    enum class TKind {
        Integer,     ///< 229, -1
        String,      ///< 'Form1'
        Identifier,  ///< clBtnFace, True, FormCreate (a handler name)
        Set,         ///< [doAllowReboot, doWaitVBlank]
        Binary,      ///< { 0454444942 ... } hex bytes
        Collection,  ///< < item ... end item ... end >
        Component,   ///< an identifier that names a component of the same form, resolved
    };
    TKind Kind = TKind::Integer;                    ///< which of the fields below holds the value
    int64_t Integer = 0;                            ///< Integer
    std::string Text;                               ///< String and Identifier (also the name of a Component)
    std::vector<std::string> Elements;              ///< Set
    std::vector<uint8_t> Bytes;                     ///< Binary
    std::vector<std::vector<TFormProperty>> Items;  ///< Collection: one property list per item
    TComponent* Reference = nullptr;                ///< Component
    int Line = 0;                                   ///< line of the description where the value starts
};

/// One setting of a stored object: `Name = value`.
struct TFormProperty {
    std::string Name;  ///< may be dotted: Display.FixedBitCount, Keyboard.Assigns
    TFormValue Value;  ///< the value
    int Line = 0;      ///< line of the description where the setting starts
};
