#include "source/plugcontroller.h"

#include "source/plugcatalogue.h"
#include "source/plugmessages.h"
#include "source/plugstate.h"
#include "source/qxnumbertext.h"
#include "source/qxrangeparameter.h"

#if QX_WITH_EDITOR
// The sound display's and the zoom's complete types, for the members that own them.
#include "source/plugeditorzoom.h"
#include "source/plugsounddisplay.h"
#endif

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {

namespace {

// The two-state parameter's words as it shows them ("On", "Off"), in any case and with blanks around:
// 1 and 0; -1 for any other text.
int switchWord (const TChar* text)
{
	std::string word;
	for (; *text; ++text)
	{
		if (*text >= 0x80)
			return -1;
		// ASCII lower case by hand: tolower follows the locale, and a Turkish one has no 'i' for 'I'.
		const char c = static_cast<char> (*text);
		word += c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
	}
	const size_t first = word.find_first_not_of (" \t");
	if (first == std::string::npos)
		return -1;
	word = word.substr (first, word.find_last_not_of (" \t") - first + 1);
	return word == "on" ? 1 : word == "off" ? 0 : -1;
}

// UTF-16 copy of an ASCII catalogue text, for the SDK's parameter constructors.
struct Utf16Text
{
	explicit Utf16Text (const char* ascii) { UString (text, str16BufferSize (String128)).fromAscii (ascii); }
	String128 text {};
};

} // namespace

// Out of line, as the destructor: the sound display's type is complete only here.
PlugController::PlugController () = default;

PlugController::~PlugController ()
{
#if QX_WITH_EDITOR
	// It stops listening to this controller while the controller is still whole.
	soundDisplay = nullptr;
	editorZoom = nullptr;
#endif
}

FUnknown* PlugController::createInstance (void*)
{
	return static_cast<IEditController*> (new PlugController);
}

tresult PLUGIN_API PlugController::initialize (FUnknown* context)
{
	if (EditController::initialize (context) != kResultOk)
		return kResultOk;

	for (ParamID id = 0; id < static_cast<ParamID> (Catalogue::kNumParameters); ++id)
	{
		const Catalogue::Entry& entry = *Catalogue::find (id);
		const Utf16Text title (entry.title);
		const Utf16Text units (entry.units);
		if (entry.kind == Catalogue::Kind::range)
		{
			auto* parameter = new QXRangeParameter (title.text, entry.id, units.text, entry.plainMin, entry.plainMax,
			                                        entry.defaultPlain, entry.flags);
			parameter->setPrecision (entry.precision);
			parameters.addParameter (parameter);
		}
		else
		{
			parameters.addParameter (title.text, nullptr, entry.stepCount, entry.defaultNormalised, entry.flags,
			                         entry.id, kRootUnitId, nullptr);
		}
	}
	return kResultOk;
}

tresult PLUGIN_API PlugController::getParameterInfo (int32 paramIndex, ParameterInfo& info)
{
	if (paramIndex < 0 || paramIndex >= getParameterCount ())
		return kResultFalse;
	return EditController::getParameterInfo (paramIndex, info);
}

tresult PLUGIN_API PlugController::setParamNormalized (ParamID tag, ParamValue value)
{
	if (std::isnan (value))
		if (Parameter* parameter = getParameterObject (tag))
			value = parameter->getInfo ().defaultNormalizedValue;
	return EditController::setParamNormalized (tag, value);
}

tresult PLUGIN_API PlugController::notify (IMessage* message)
{
	if (message && message->getMessageID () && std::strcmp (message->getMessageID (), Messages::kSoundDataID) == 0)
		return message->getAttributes () && receiveSound (*message->getAttributes ()) ? kResultOk : kInvalidArgument;
	if (!message || !message->getMessageID () || std::strcmp (message->getMessageID (), Messages::kSampleRateID) != 0)
		return EditController::notify (message);
	double rate = 0.;
	if (!message->getAttributes () ||
	    message->getAttributes ()->getFloat (Messages::kSampleRateAttribute, rate) != kResultOk || !(rate > 0.))
		return kInvalidArgument;
	if (rate != processorSampleRate)
	{
		processorSampleRate = rate;
		changed (kSampleRateChanged);
	}
	return kResultOk;
}

void PlugController::addSoundListener (QXSoundListener* listener)
{
	if (!listener || std::find (soundListeners.begin (), soundListeners.end (), listener) != soundListeners.end ())
		return;
	if (soundListeners.empty ())
		soundFollows = false;
	soundListeners.push_back (listener);
}

void PlugController::removeSoundListener (QXSoundListener* listener)
{
	soundListeners.erase (std::remove (soundListeners.begin (), soundListeners.end (), listener),
	                      soundListeners.end ());
}

void PlugController::requestSound ()
{
	if (soundListeners.empty () || !getPeer ())
		return;
	IPtr<IMessage> message = owned (allocateMessage ());
	if (!message)
		return;
	message->setMessageID (Messages::kSoundRequestID);
	sendMessage (message);
}

bool PlugController::receiveSound (IAttributeList& attributes)
{
	double rate = 0.;
	int64 firstFrame = -1;
	int64 dropped = -1;
	const void* data = nullptr;
	uint32 bytes = 0;
	if (attributes.getFloat (Messages::kSoundSampleRateAttribute, rate) != kResultOk ||
	    attributes.getInt (Messages::kSoundFirstFrameAttribute, firstFrame) != kResultOk ||
	    attributes.getInt (Messages::kSoundDroppedAttribute, dropped) != kResultOk ||
	    attributes.getBinary (Messages::kSoundFramesAttribute, data, bytes) != kResultOk)
		return false;
	// Some hosts' attribute lists do not keep types: a value of the wrong type reads as nonsense,
	// which these ranges refuse.
	constexpr int64 kMaxIndex = int64 (1) << 53;
	if (!(rate >= 1. && rate <= Messages::kSoundMaxSampleRate) || firstFrame < 0 || firstFrame > kMaxIndex ||
	    dropped < 0 || dropped > kMaxIndex || bytes % Messages::kSoundFrameBytes != 0 ||
	    bytes / Messages::kSoundFrameBytes > static_cast<uint32> (Messages::kSoundMaxFrames) || (bytes > 0 && !data))
		return false;
	const int32 frames = static_cast<int32> (bytes / Messages::kSoundFrameBytes);
	if (frames == 0 || soundListeners.empty ())
		return true;

	// Little-endian float32 on every platform the plug-in is built for: copied as they lie.
	const auto* values = static_cast<const unsigned char*> (data);
	for (int v = 0; v < 4; ++v)
	{
		std::vector<float>& channel = soundChannels[v];
		channel.resize (static_cast<size_t> (frames));
		for (int32 n = 0; n < frames; ++n)
			std::memcpy (&channel[n], values + n * Messages::kSoundFrameBytes + v * sizeof (float), sizeof (float));
	}
	QXSoundBlock block;
	block.sampleRate = rate;
	block.firstFrame = static_cast<uint64_t> (firstFrame);
	block.gap = !soundFollows || block.firstFrame != expectedFrame || dropped > 0;
	block.frames = frames;
	block.input[0] = soundChannels[0].data ();
	block.input[1] = soundChannels[1].data ();
	block.output[0] = soundChannels[2].data ();
	block.output[1] = soundChannels[3].data ();
	expectedFrame = block.firstFrame + static_cast<uint64_t> (frames);
	soundFollows = true;
	// A listener may remove itself or another while it hears the block.
	const std::vector<QXSoundListener*> listeners = soundListeners;
	for (QXSoundListener* listener : listeners)
		if (std::find (soundListeners.begin (), soundListeners.end (), listener) != soundListeners.end ())
			listener->onSound (block);
	return true;
}

tresult PLUGIN_API PlugController::getParamValueByString (ParamID tag, TChar* string, ParamValue& valueNormalised)
{
	Parameter* parameter = getParameterObject (tag);
	if (!parameter || !string || dynamic_cast<QXRangeParameter*> (parameter))
		return EditController::getParamValueByString (tag, string, valueNormalised);
	if (const int word = switchWord (string); word >= 0)
	{
		valueNormalised = word;
		return kResultOk;
	}
	double typed = 0.;
	if (!QXNumberText::scan (string, typed))
		return kResultFalse;
	valueNormalised = std::clamp (typed, 0., 1.);
	return kResultOk;
}

void PlugController::setEditorSettings (const PlugEditorSettings& settings)
{
	if (settings == editorSettings)
		return;
	editorSettings = settings;
	changed (kEditorSettingsChanged);
}

tresult PLUGIN_API PlugController::getState (IBStream* state)
{
	if (!state)
		return kInvalidArgument;
	const std::vector<uint8_t> bytes = editorSettings.toBytes ();
	int32 written = 0;
	if (state->write (const_cast<uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written) !=
	        kResultOk ||
	    written != static_cast<int32> (bytes.size ()))
		return kResultFalse;
	return kResultOk;
}

tresult PLUGIN_API PlugController::setState (IBStream* state)
{
	if (!state)
		return kInvalidArgument;
	// The header, then as many field bytes as it announces; anything short gives the defaults.
	std::vector<uint8_t> bytes (PlugEditorSettings::kHeaderBytes);
	int32 got = 0;
	if (state->read (bytes.data (), static_cast<int32> (bytes.size ()), &got) != kResultOk || got < 0)
		got = 0;
	bytes.resize (static_cast<size_t> (got));
	if (const uint32_t length = PlugEditorSettings::fieldBytesOf (bytes.data (), bytes.size ()); length > 0)
	{
		bytes.resize (PlugEditorSettings::kHeaderBytes + length);
		got = 0;
		if (state->read (bytes.data () + PlugEditorSettings::kHeaderBytes, static_cast<int32> (length), &got) !=
		        kResultOk ||
		    got < 0)
			got = 0;
		bytes.resize (PlugEditorSettings::kHeaderBytes + static_cast<size_t> (got));
	}
	setEditorSettings (PlugEditorSettings::fromBytes (bytes.data (), bytes.size ()));
	return kResultOk;
}

tresult PLUGIN_API PlugController::setComponentState (IBStream* state)
{
	PlugSettings read;
	const tresult result = readState (read, state);
	if (result != kResultOk)
		return result;
	setParamNormalized (Catalogue::kLevelId, read.level);
	for (int band = 0; band < QXBands::kNumBands; ++band)
		setParamNormalized (Catalogue::kFirstBandId + band, read.bands[band]);
	setParamNormalized (Catalogue::kBypassId, read.bypass ? 1. : 0.);
	return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
