// The image list component: its binding to the display, the display's notifications,
// and its stored settings.
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/description/form_parser.h"
#include "skirmish/platform/description/property_values.h"
#include "skirmish/platform/errors/exceptions.h"

TCustomDXImageList::TCustomDXImageList(TComponent* owner) : TComponent(owner), items_(this) {}

TCustomDXImageList::~TCustomDXImageList()
{
    // Unbind while the items still exist: an initialized display answers with DisplayFinalized.
    SetDXDraw(nullptr);
    items_.Clear();
}

void TCustomDXImageList::SetDXDraw(TCustomDXDraw* display)
{
    if (dxDraw_) {
        TCustomDXDraw* previous = dxDraw_;
        previous->UnregisterNotify(this);
        // The display no longer tells us anything: nothing of it may stay in use.
        if (items_.Initialized())
            items_.FinalizeItems();
        dxDraw_ = nullptr;
        RemoveFreeNotification(previous);
    }
    if (display) {
        dxDraw_ = display;
        FreeNotification(display);
        display->RegisterNotify(this);
    }
}

void TCustomDXImageList::DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind)
{
    switch (kind) {
    case DisplayNotification::DisplayInitialized:
        items_.InitializeItems(&sender, [&sender](int width, int height, bool systemMemory) {
            return sender.CreateSurface(width, height, systemMemory);
        });
        break;
    case DisplayNotification::SurfaceRestored: items_.RestoreItems(); break;
    case DisplayNotification::DisplayFinalized: items_.FinalizeItems(); break;
    case DisplayNotification::DisplayDestroying:
        if (&sender == dxDraw_)
            SetDXDraw(nullptr);
        break;
    default: break;
    }
}

void TCustomDXImageList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The display is going away (its own part is already gone, so it is not called any
    // more): forget it and everything made on it.
    if (operation == TOperation::opRemove && component != nullptr && component == dxDraw_) {
        if (items_.Initialized())
            items_.FinalizeItems();
        dxDraw_ = nullptr;
    }
}

bool TCustomDXImageList::SetProperty(const TFormProperty& property)
{
    if (PropertyIs(property, "DXDraw")) {
        TComponent* link = ReadComponentRef(property);
        auto* display = dynamic_cast<TCustomDXDraw*>(link);
        if (link && !display)
            InvalidPropertyValue(property);
        SetDXDraw(display);
        return true;
    }
    if (PropertyIs(property, "Items")) {
        if (property.Value.Kind != TFormValue::TKind::Collection)
            InvalidPropertyValue(property);
        items_.Clear();
        for (const std::vector<TFormProperty>& settings : property.Value.Items)
            ReadItem(settings);
        return true;
    }
    if (PropertyIs(property, "Left") || PropertyIs(property, "Top")) {
        ReadInteger(property);  // where the list sat on the designer's form; nothing at run time
        return true;
    }
    return TComponent::SetProperty(property);
}

void TCustomDXImageList::ReadItem(const std::vector<TFormProperty>& settings)
{
    TPictureCollectionItem& item = items_.Add();
    for (const TFormProperty& setting : settings) {
        try {
            ReadItemSetting(item, setting);
        } catch (const std::exception& error) {
            // While the form description is read, the error names the item setting's
            // line (the reader alone would name the line of Items); set by hand, the
            // component's own error passes unchanged.
            if (!Loading())
                throw;
            throw ENestedSettingError(setting.Line, error.what());
        }
    }
}

void TCustomDXImageList::ReadItemSetting(TPictureCollectionItem& item, const TFormProperty& setting)
{
    if (PropertyIs(setting, "Name"))
        item.SetName(ReadString(setting));
    else if (PropertyIs(setting, "PatternWidth"))
        item.PatternWidth = ReadInteger(setting);
    else if (PropertyIs(setting, "PatternHeight"))
        item.PatternHeight = ReadInteger(setting);
    else if (PropertyIs(setting, "SkipWidth"))
        item.SkipWidth = ReadInteger(setting);
    else if (PropertyIs(setting, "SkipHeight"))
        item.SkipHeight = ReadInteger(setting);
    else if (PropertyIs(setting, "SystemMemory"))
        item.SystemMemory = ReadBoolean(setting);
    else if (PropertyIs(setting, "Transparent"))
        item.Transparent = ReadBoolean(setting);
    else if (PropertyIs(setting, "TransparentColor"))
        item.TransparentColor = ReadColor(setting);
    else if (PropertyIs(setting, "Picture.Data"))
        item.Picture().ReadPictureData(ReadBinary(setting));
    else
        throw EReadError(Format("Property %s of an image item does not exist", setting.Name.c_str()));
}
