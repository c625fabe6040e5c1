// AudioEnvironment and AudioSampleEnvironment: every field's default, the
// room preset set by name, and a name that is no preset.
function show(%block, %fields)
{
   %line = "";
   for (%i = 0; %i < getWordCount(%fields); %i++)
   {
      %field = getWord(%fields, %i);
      %line = %line @ %field @ "=" @ %block.getFieldValue(%field) @ " ";
   }
   echo(%block.getName() @ ": " @ %line);
}

datablock AudioEnvironment(Place) { note = "defaults"; };
show(Place, "useRoom room roomHF reflections reverb roomRolloffFactor decayTime decayHFRatio reflectionsDelay");
show(Place, "reverbDelay roomVolume effectVolume damping environmentSize environmentDiffusion airAbsorption flags");

datablock AudioSampleEnvironment(Sample) { note = "defaults"; };
show(Sample, "direct directHF room obstruction obstructionLFRatio occlusion occlusionLFRatio occlusionRoomRatio");
show(Sample, "roomRolloff airAbsorption outsideVolumeHF flags");

datablock AudioEnvironment(Cave) { room = "CAVE"; };
datablock AudioEnvironment(Psychotic) { room = "psychotic"; };
datablock AudioEnvironment(Unknown) { room = "BALLROOM"; };
show(Cave, "room");
show(Psychotic, "room");
show(Unknown, "room");
quit();
