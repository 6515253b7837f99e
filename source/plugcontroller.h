// The edit controller: publishes the 33 parameters, formats their values and rebuilds them from
// the processor's state.
#pragma once

#include "source/analysis/qxsoundblock.h"
#include "source/plugeditorsettings.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <string>
#include <vector>

#if QX_WITH_EDITOR
#include "vst3/vst3editordelegate.h"

#include <memory>
#endif

namespace Steinberg {
namespace Vst {

#if QX_WITH_EDITOR
class PlugSoundDisplay;
#endif

class PlugController : public EditController
#if QX_WITH_EDITOR
,
                       public VSTGUI::VST3EditorDelegate
#endif
{
public:
	PlugController ();
	~PlugController () override;

	static FUnknown* createInstance (void* context);

	tresult PLUGIN_API initialize (FUnknown* context) SMTG_OVERRIDE;
	tresult PLUGIN_API setComponentState (IBStream* state) SMTG_OVERRIDE;
	// The base's lookup throws for an index out of range; a host gets kResultFalse instead.
	tresult PLUGIN_API getParameterInfo (int32 paramIndex, ParameterInfo& info) SMTG_OVERRIDE;
	// A value that is not a number (a damaged project, a misbehaving host) sets the parameter's
	// default; the base clamps every other value to 0..1.
	tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) SMTG_OVERRIDE;
	// The processor's sample rate and its sound replies (messages over the components'
	// connection); everything else goes to the base. A message that does not fit is ignored.
	tresult PLUGIN_API notify (IMessage* message) SMTG_OVERRIDE;

	// The sound for the editor's analyser and meters (main thread). Listeners hear every reply of
	// the processor as a QXSoundBlock. The controller has no timer of its own (it builds without
	// the editor toolkit): whoever shows the sound calls requestSound at each frame of the editor's
	// timer while a listener is registered. Each call sends the processor one request, which keeps
	// its tap on for about a second and is answered at once with the sound since the last reply (not
	// at all when there is none).
	// Without a listener, or without a connection, nothing is sent.
	void addSoundListener (QXSoundListener* listener);
	void removeSoundListener (QXSoundListener* listener);
	void requestSound ();

	// The rate the processor is set up for, 0 until it said; dependents of the controller hear
	// kSampleRateChanged when it changes.
	double getProcessorSampleRate () const { return processorSampleRate; }
	enum ChangeMessage : int32
	{
		kSampleRateChanged = 0x51580001,
		kEditorSettingsChanged = 0x51580002,
	};

	// The editor's own settings: what the analyser shows and how fast. They travel in the
	// controller's state (getState/setState, one versioned block: plugeditorsettings.h); a change
	// tells the dependents kEditorSettingsChanged.
	const PlugEditorSettings& getEditorSettings () const { return editorSettings; }
	void setEditorSettings (const PlugEditorSettings& settings);
	tresult PLUGIN_API getState (IBStream* state) SMTG_OVERRIDE;
	// Never fails for what the stream holds: no block or a damaged one gives the defaults.
	tresult PLUGIN_API setState (IBStream* state) SMTG_OVERRIDE;

	// Typed values are read by the plug-in's own number scanner on every platform and in every
	// locale: the level and band parameters' own fromString; the bypass takes the words it shows
	// ("On", "Off", in any case) or a number as its normalised value, clamped to 0..1.
	tresult PLUGIN_API getParamValueByString (ParamID tag, TChar* string, ParamValue& valueNormalised) SMTG_OVERRIDE;

#if QX_WITH_EDITOR
	// The editor, for the name "editor" only (plugcontrollereditor.cpp). Without the editor the
	// base's createView answers every name with no view.
	IPlugView* PLUGIN_API createView (FIDString name) SMTG_OVERRIDE;
	// The editor on a UI description: a file name in the bundle's Resources folder, or an absolute
	// path (the build renders the editor's snapshots from the source tree's description).
	VSTGUI::VST3Editor* createEditor (VSTGUI::UTF8StringPtr descriptionFile);
	// The sub-controllers of the about box ("AboutController"), the response panel
	// ("ResponseController") and the header's presets, A/B and zoom ("HeaderController").
	VSTGUI::IController* createSubController (VSTGUI::UTF8StringPtr name, const VSTGUI::IUIDescription* description,
	                                          VSTGUI::VST3Editor* editor) override;
	// Hands the meter view to the sound display.
	VSTGUI::CView* verifyView (VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
	                           const VSTGUI::IUIDescription* description, VSTGUI::VST3Editor* editor) override;
	// The preset the editor's header last loaded or saved (its file, "" for none), shown again when
	// the editor reopens. Not saved with the project.
	const std::string& getLoadedPresetPath () const
	{
		return loadedPresetPath;
	}
	void setLoadedPresetPath (const std::string& path)
	{
		loadedPresetPath = path;
	}
	// What the editor shows of the sound (plugsounddisplay.h): one for the controller's life, idle
	// while no editor shows it.
	PlugSoundDisplay& getSoundDisplay ();
	tresult PLUGIN_API terminate () SMTG_OVERRIDE;
#endif

private:
	// Hands a checked "QXSoundData" reply to the listeners; false if it does not fit.
	bool receiveSound (IAttributeList& attributes);

	double processorSampleRate {0.};
	PlugEditorSettings editorSettings;
	std::vector<QXSoundListener*> soundListeners;
	// The last reply's frames, deinterleaved: input left, input right, output left, output right.
	std::vector<float> soundChannels[4];
	uint64_t expectedFrame {0}; // index of the frame after the last reply's
	bool soundFollows {false};  // a reply came since the first listener was registered
#if QX_WITH_EDITOR
	std::string loadedPresetPath;
	// Last, so that it goes first, while the listeners are still there.
	std::unique_ptr<PlugSoundDisplay> soundDisplay;
#endif
};

} // namespace Vst
} // namespace Steinberg
