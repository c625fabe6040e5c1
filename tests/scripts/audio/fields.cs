// The fields of AudioDescription, AudioEnvironment and AudioSampleEnvironment:
// every default, the clamps a description's adding applies (one declaration
// per case), and the room preset set by name.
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

$fields = "volume isLooping isStreaming is3D referenceDistance maxDistance coneInsideAngle coneOutsideAngle" SPC
          "coneOutsideVolume coneVector environmentLevel loopCount minLoopGap maxLoopGap type";

datablock AudioDescription(Defaults) { note = "defaults"; };
show(Defaults, $fields);

datablock AudioDescription(Far3D) { is3D = true; referenceDistance = 50; maxDistance = 20; };
show(Far3D, "referenceDistance maxDistance");
datablock AudioDescription(Far2D) { referenceDistance = 50; maxDistance = 20; };
show(Far2D, "referenceDistance maxDistance");
datablock AudioDescription(NegativeReference) { is3D = true; referenceDistance = -4; maxDistance = 0; };
show(NegativeReference, "referenceDistance maxDistance");
datablock AudioDescription(WideCone) { is3D = true; coneInsideAngle = 400; coneOutsideAngle = 100; };
show(WideCone, "coneInsideAngle coneOutsideAngle");
datablock AudioDescription(NarrowCone) { is3D = true; coneInsideAngle = 0.5; coneOutsideAngle = -20; };
show(NarrowCone, "coneInsideAngle coneOutsideAngle");
datablock AudioDescription(Cone2D) { coneInsideAngle = 400; coneOutsideAngle = 100; };
show(Cone2D, "coneInsideAngle coneOutsideAngle");
datablock AudioDescription(HighType) { type = 40; };
show(HighType, "type");
datablock AudioDescription(NegativeType) { type = -3; };
show(NegativeType, "type");
datablock AudioDescription(LastType) { type = 31; };
show(LastType, "type");
datablock AudioDescription(Gaps) { minLoopGap = 500; maxLoopGap = 100; };
show(Gaps, "minLoopGap maxLoopGap");
datablock AudioDescription(NegativeGaps) { minLoopGap = -50; maxLoopGap = -100; };
show(NegativeGaps, "minLoopGap maxLoopGap");
datablock AudioDescription(Loud) { volume = 1.5; };
show(Loud, "volume");
datablock AudioDescription(Silent) { volume = -1; };
show(Silent, "volume");
datablock AudioDescription(Loops) { loopCount = -7; };
show(Loops, "loopCount");
datablock AudioDescription(NoCone) { is3D = true; coneVector = "0 0 0"; };
show(NoCone, "coneVector");
datablock AudioDescription(LongCone) { is3D = true; coneVector = "0 3 4"; coneOutsideVolume = 2; environmentLevel = -1; };
show(LongCone, "coneVector coneOutsideVolume environmentLevel");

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
