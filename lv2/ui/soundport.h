// The controller's connection in the LV2 UI, standing for the processor it talks to in a VST 3 host:
// the controller's "QXSoundRequest" messages become request atoms written to the plug-in's
// `sound_request` port, and the plug-in's answers arriving on `sound_data` become "QXSoundData"
// messages to the controller (the atom formats: lv2/common/qxlv2sound.h). Without urid:map there
// are no atoms, so no requests go out and the analyser and meters stay empty.
#pragma once

#include "lv2/common/qxlv2soundurids.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace QXLV2 {

class SoundPort : public Steinberg::Vst::IConnectionPoint
{
public:
	// map may be null.
	SoundPort (LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map);
	virtual ~SoundPort () { FUNKNOWN_DTOR }

	// The controller that answers go to (not referenced: its owner outlives this connection).
	void setReceiver (Steinberg::Vst::IConnectionPoint* receiver) { controller = receiver; }

	// An atom the host delivered for `sound_data` (format atom:eventTransfer): an answer that fits is
	// handed to the controller as "QXSoundData"; anything else is ignored. False when ignored.
	bool receive (uint32_t format, uint32_t bufferSize, const void* buffer);

	uint32_t getEventTransfer () const { return urids.eventTransfer; }
	// The sample rate of the last answer handed on, 0 before the first.
	double getAnswerSampleRate () const { return answerSampleRate; }

	//--- IConnectionPoint: the controller's side of the connection
	Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
	Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
	Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

	DECLARE_FUNKNOWN_METHODS

private:
	LV2UI_Write_Function write;
	LV2UI_Controller hostController;
	struct
	{
		LV2_URID eventTransfer {0}, object {0}, blank {0}, doubleType {0}, longType {0}, vector {0}, floatType {0};
		SoundUrids sound;
	} urids;
	Steinberg::Vst::IConnectionPoint* controller {nullptr};
	double answerSampleRate {0.};
};

} // namespace QXLV2
