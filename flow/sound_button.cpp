/*
 * Shows the stored sound switch as an icon and flips it on a click; the click writes only the
 * stored flag, and the icon follows through the subscription made in Start.
 */
#include "flow/sound_button.h"

#include "player/storage.h"

void SoundButton::Start() {
    Show(Storage::SoundsEnabled());
    _subscription = Storage::OnSoundEnableChanged->Subscribe([self = engine::Ref<SoundButton>(this)](bool enabled) {
        if (self) self->Show(enabled);
    });
    if (button) button->onClick.Subscribe([] { Storage::SetSoundsEnabled(!Storage::SoundsEnabled()); });
}

void SoundButton::OnDestroy() {
    if (_subscription != 0) Storage::OnSoundEnableChanged->Unsubscribe(_subscription);
    _subscription = 0;
}

void SoundButton::Show(bool enabled) {
    if (icon) icon->sprite = enabled ? onSprite : offSprite;
}
